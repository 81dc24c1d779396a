/*
 * Tints a target graphic according to pointer and interactability state. Pointer handlers set
 * flags and call ApplyState, which picks the state's colour and either sets it at once or starts a
 * fade that Update advances. Update also compares the current state with the last applied one, so
 * changes that arrive without an event are followed.
 */
#include "engine/ui/selectable.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

REFLECT(Selectable, interactable, transition, colors, targetGraphic);

bool Selectable::IsInteractable() const { return interactable && EffectiveGroupState(gameObject()).interactable; }

// The order of the tests is the priority: disabled beats pressed, and pressed beats highlighted,
// so a held press stays Pressed after the pointer leaves.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  ApplyState(false);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = false;
  fadeLength_ = 0;
  applied_ = false;
  if (Graphic* g = targetGraphic.get()) g->tintColor = Color::white();
}

void Selectable::ApplyState(bool instant) {
  State s = currentState();
  lastState_ = s;
  // Recorded before the early return, so without a graphic or colour tint Update does not reapply
  // the same state every frame.
  applied_ = true;
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  Color to = s == State::Disabled ? colors.disabledColor
             : s == State::Pressed ? colors.pressedColor
             : s == State::Highlighted ? colors.highlightedColor
                                       : colors.normalColor;
  to = to * colors.colorMultiplier;
  if (instant || colors.fadeDuration <= 0) {
    g->tintColor = to;
    fadeLength_ = 0;
    return;
  }
  // Starting from the tint shown now lets a fade interrupted halfway turn to its new colour
  // without a jump.
  fadeFrom_ = g->tintColor;
  fadeTo_ = to;
  fadeTime_ = 0;
  fadeLength_ = colors.fadeDuration;
}

void Selectable::Update() {
  // Interactability can change without an event (a CanvasGroup switched by a panel): follow it.
  if (!applied_ || currentState() != lastState_) ApplyState(!applied_);
  if (fadeLength_ > 0) {
    fadeTime_ += Time::unscaledDeltaTime();  // colour fades run while the game is paused
    float t = fadeTime_ / fadeLength_;
    if (Graphic* g = targetGraphic.get()) g->tintColor = t >= 1 ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, t);
    // Zero length marks that no fade is running.
    if (t >= 1) fadeLength_ = 0;
  }
}

}  // namespace engine::ui
