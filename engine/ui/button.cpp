/*
 * Passes a pointer click on to the onClick listeners while the button accepts input.
 */
#include "engine/ui/button.h"

#include "engine/core/reflect.h"

namespace engine::ui {

REFLECT_DERIVED(Button, Selectable, onClick);

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine::ui
