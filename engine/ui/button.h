// Vaulter UI — Button: a click target with listeners.
//
// In code:
//   auto* b = go->AddComponent<ui::Button>();          // tints the Image on the same object
//   b->onClick.AddListener([this] { OnPlay(); });
// In a template:
//   { "type": "Button", "interactable": true, "targetGraphic": "Form/Play",
//     "onClick": [ { "target": "Form", "method": "OnPlay" } ] }
// onClick fires when the pointer is pressed and released over the button while it is interactable.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine::ui
