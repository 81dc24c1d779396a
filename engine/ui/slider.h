// Vaulter UI — Slider: a value between minValue and maxValue, set by dragging along the slider.
//
//   { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.8, "fillRect": "Fill Area/Fill",
//     "handleRect": "Handle Slide Area/Handle", "direction": "LeftToRight" }
// value is clamped to [minValue, maxValue] (and rounded with wholeNumbers); the fill's anchors span the filled
// part and the handle sits at the value. onValueChanged(float) fires when the value changes.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float value() const { return Clamp(value_); }
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// value mapped to 0…1.
  float normalizedValue() const;
  void normalizedValue(float t);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEnable() override;
  void Update() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  float value_ = 0;
  static const bool registered_;
};

}  // namespace engine::ui

namespace engine {
VLT_UI_ENUM_NAMES(ui::SliderDirection, {"LeftToRight", ui::SliderDirection::LeftToRight},
                  {"RightToLeft", ui::SliderDirection::RightToLeft}, {"BottomToTop", ui::SliderDirection::BottomToTop},
                  {"TopToBottom", ui::SliderDirection::TopToBottom});
}  // namespace engine
