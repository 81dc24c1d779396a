// Vaulter — the side-bar offer: OK asks the host to show its side-bar card. Nothing in the game opens it yet.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class SidebarPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> okBtm;
  engine::Ref<engine::ui::Button> closeBtn;

  void Init() override;
  void ShowPanel() override;
};

}  // namespace game
