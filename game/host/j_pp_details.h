// Vaulter — the privacy policy window of the consent screen: the text comes from the host ("YinSiZhengCeVal").
// The answer "-1" opens the window with the text it had before.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace game {

class JPPDetails : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> contetText;
  /// The policy window.
  engine::Ref<engine::GameObject> View;
  engine::Ref<engine::ui::ScrollRect> scrollView;

  void Awake() override;
  void show();
  void hide();

 private:
  void FitContent();
};

}  // namespace game
