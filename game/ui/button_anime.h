// Vaulter — the press effect of a button: it swells while the pointer is over it or pressing it.
//
// BasePanel attaches one to every button that has popped in; templates may also place it themselves. Runs on real
// time, so buttons respond while the game is paused.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/pointer_events.h"

namespace game {

class ButtonAnime : public engine::Component, public engine::ui::PointerHandler {
 public:
  /// Scale factor while pressed or hovered.
  float Rate = 1.15f;
  /// Length of each scale change, in seconds.
  float btnTime = 0.25f;
  /// Rest scale: the button's local scale when the component starts.
  engine::Vector3 BaseScale{1, 1, 1};

  void Start() override;
  void OnPointerEnter(engine::ui::PointerEventData&) override { Grow(); }
  void OnPointerDown(engine::ui::PointerEventData&) override { Grow(); }
  void OnPointerExit(engine::ui::PointerEventData&) override { Shrink(); }
  void OnPointerUp(engine::ui::PointerEventData&) override { Shrink(); }

 private:
  void Grow();
  void Shrink();
};

}  // namespace game
