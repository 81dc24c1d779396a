// Vaulter UI — Selectable: the shared part of Button, Toggle and Slider.
//
// It follows the pointer (inside, pressed) and tints its target graphic: normal, highlighted (pointer over it),
// pressed, disabled. The tint fades over colors.fadeDuration of real time, so it works while the game is paused.
// A selectable is interactable when its own flag is set and every CanvasGroup above it allows interaction.
//
//   "colors": { "normalColor": "#ffffff", "highlightedColor": "#f5f5f5", "pressedColor": "#c8c8c8",
//               "disabledColor": "#c8c8c880", "colorMultiplier": 1, "fadeDuration": 0.1 }
#pragma once

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/enum_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};
REFLECT_STRUCT(ColorBlock, normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier, fadeDuration)

enum class Transition : int { None = 0, ColorTint = 1 };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic to tint; the Graphic on this object when left empty.
  Ref<Graphic> targetGraphic;

  /// Own flag and every CanvasGroup above.
  bool IsInteractable() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  State currentState() const;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  /// Applies the tint for the current state (at once, or fading over fadeDuration).
  void ApplyState(bool instant);

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  Color fadeFrom_ = Color::white(), fadeTo_ = Color::white();
  float fadeTime_ = 0, fadeLength_ = 0;
  State lastState_ = State::Normal;
  bool applied_ = false;
};

}  // namespace engine::ui

namespace engine {
VLT_UI_ENUM_NAMES(ui::Transition, {"None", ui::Transition::None}, {"ColorTint", ui::Transition::ColorTint});
}  // namespace engine
