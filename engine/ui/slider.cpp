/*
 * Turns pointer positions into a value, and the value into anchors for the fill and the handle. A
 * press or drag reaches UpdateDrag, which works out how far along the track the pointer lies and
 * passes that fraction to normalizedValue(t), which maps it to the range and stores it through
 * Set. The getter clamps value_ again on each read, so a later change to the bounds or to
 * wholeNumbers shows without a write.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

// value is stored behind a clamping setter, so the table is written out by hand.
const bool Slider::registered_ = TypeRegistry::Register<Slider>(
    "Slider", "Selectable",
    {MakeField("fillRect", &Slider::fillRect), MakeField("handleRect", &Slider::handleRect),
     MakeField("direction", &Slider::direction), MakeField("minValue", &Slider::minValue),
     MakeField("maxValue", &Slider::maxValue), MakeField("wholeNumbers", &Slider::wholeNumbers),
     MakeField("value", &Slider::value_), MakeField("onValueChanged", &Slider::onValueChanged)});

// The bounds are sorted first, so a slider with minValue 10 and maxValue 0 still clamps 12 to 10.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// old comes from the clamping getter, so only a change in the usable value fires the event: in the
// range 0 to 1 at value 1, setting 5 stores 1 and stays silent. The anchors are moved before the
// event, so a listener finds them up to date.
void Slider::Set(float v, bool notify) {
  float old = value();
  value_ = Clamp(v);
  UpdateVisuals();
  if (notify && value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal bounds leave no span to take a fraction of.
  if (Mathf::Approximately(minValue, maxValue)) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::normalizedValue(float t) { value(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // Writes only the axis the slider runs along; the other keeps its anchors at 0 and 1 and so
  // stays stretched across the parent.
  auto set = [vertical](Vector2& v, float x) { (vertical ? v.y : v.x) = x; };
  if (RectTransform* f = fillRect.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    // RightToLeft at t = 0.3 fills from anchor 0.7 to 1.
    if (reverse) set(amin, 1 - t);
    else set(amax, t);
    f->anchorMin = amin;
    f->anchorMax = amax;
  }
  if (RectTransform* h = handleRect.get()) {
    // Both anchors get the same place along the slider, so the handle is pinned to a point there.
    Vector2 amin{0, 0}, amax{1, 1};
    set(amin, reverse ? 1 - t : t);
    set(amax, reverse ? 1 - t : t);
    h->anchorMin = amin;
    h->anchorMax = amax;
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::Update() {
  Selectable::Update();
  UpdateVisuals();  // minValue and maxValue are plain fields; keep the bar in step with them
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;  // a slider follows the finger from the first pixel
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked for each event, so a slider that stops being interactable in the middle of a drag
  // stops following.
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The track is the handle's (or the fill's) parent rectangle, else the slider's own.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.get()) track = dynamic_cast<RectTransform*>(h->parent());
  if (!track)
    if (RectTransform* f = fillRect.get()) track = dynamic_cast<RectTransform*>(f->parent());
  if (!track) track = gameObject().rectTransform();
  if (!track) return;
  Vector2 local;
  // When the point cannot be mapped onto the track, the value stays as it was.
  if (!ScreenPointToLocalPointInRectangle(*track, e.position, &local)) return;
  Rect r = track->rect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float len = vertical ? r.height : r.width;
  if (len <= 0) return;
  // The track's near edge is subtracted because its rectangle need not start at 0: with x = -100
  // and width 200, a local x of 50 gives 0.75, or 0.25 after reversing. Points beyond the ends
  // clamp to them.
  float t = Mathf::Clamp01(((vertical ? local.y - r.y : local.x - r.x)) / len);
  normalizedValue(reverse ? 1 - t : t);
}

}  // namespace engine::ui
