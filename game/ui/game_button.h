// Vaulter — a button that hands its raw pointer events to the template (hold-to-accelerate pedals and the like).
//
//   { "type": "GameButton", "onPointerDown": [ { "target": "..", "method": "GasDown" } ] }
#pragma once

#include "engine/core/core.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace game {

class GameButton : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IPointerEnterHandler {
 public:
  engine::ui::UIEvent<> onPointerDown;
  engine::ui::UIEvent<> onPointerUp;
  engine::ui::UIEvent<> onPointerEnter;

  void OnPointerDown(engine::ui::PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(engine::ui::PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerEnter(engine::ui::PointerEventData&) override { onPointerEnter.Invoke(); }
};

}  // namespace game
