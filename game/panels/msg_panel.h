// Vaulter — a one-line message with an OK button. The opener fills it right after opening:
//
//   if (auto* msg = UIManager::Instance().ShowPanel<MsgPanel>()) msg->message->text = AdShow::AdFanYi(...);
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"

namespace game {

class MsgPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Text> message;
  engine::Ref<engine::ui::Button> okBtm;

  void Init() override;
  void ShowPanel() override;
};

}  // namespace game
