/*
 * Turns one pointer's drag round the wheel's centre into a clamped angle. OnPointerDown records
 * the pointer and its starting angle, OnDrag adds the change since the last event, and after
 * OnPointerUp Update runs the angle back to zero. Enabled wheels join a static list, from which
 * Current picks the newest active one.
 */
#include "engine/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/ui_tree.h"

namespace engine {

REFLECT(SteeringWheel, maximumSteeringAngle, wheelReleasedSpeed);

namespace {
// Enabled wheels, newest last.
std::vector<Ref<SteeringWheel>>& Live() {
  static std::vector<Ref<SteeringWheel>> live;
  return live;
}
}  // namespace

SteeringWheel* SteeringWheel::Current() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [](const Ref<SteeringWheel>& r) { return !r; }), live.end());
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (SteeringWheel* w = it->get(); w && w->isActiveAndEnabled()) return w;
  return nullptr;
}

void SteeringWheel::OnEnable() { Live().emplace_back(this); }

float SteeringWheel::PointerAngle(Vector2 screen) const {
  Vector2 c{};
  if (RectTransform* rt = gameObject().rectTransform()) c = ui::ScreenRect(*rt).center();
  Vector2 d = screen - c;
  // 0 straight up, growing clockwise.
  return std::atan2(d.x, d.y) * Mathf::Rad2Deg;
}

void SteeringWheel::OnPointerDown(ui::PointerEventData& e) {
  held_ = true;
  pointerId_ = e.pointerId;
  lastPointerAngle_ = PointerAngle(e.position);
}

void SteeringWheel::OnDrag(ui::PointerEventData& e) {
  if (!held_ || e.pointerId != pointerId_) return;
  float a = PointerAngle(e.position);
  // DeltaAngle takes the short way round, so passing below the centre from 170 to −170 adds 20,
  // not −340; the sum can therefore go beyond half a turn.
  angle_ = std::clamp(angle_ + Mathf::DeltaAngle(lastPointerAngle_, a), -maximumSteeringAngle, maximumSteeringAngle);
  lastPointerAngle_ = a;
  Apply();
}

void SteeringWheel::OnPointerUp(ui::PointerEventData& e) {
  if (e.pointerId == pointerId_) held_ = false;
}

void SteeringWheel::OnDisable() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const Ref<SteeringWheel>& r) { return !r || r.get() == this; }),
             live.end());
  // Dropping the hold and the angle makes a wheel that is enabled again start centred and free.
  held_ = false;
  angle_ = 0;
  Apply();
}

void SteeringWheel::Update() {
  if (!held_ && angle_ != 0) {
    // Unscaled time keeps the return equally quick in slow motion: 200 degrees at 350 per second
    // take about 0.57 s.
    angle_ = Mathf::MoveTowards(angle_, 0.0f, wheelReleasedSpeed * Time::unscaledDeltaTime());
    Apply();
  }
}

void SteeringWheel::Apply() { transform().localRotation(Quaternion::Euler(0, 0, -angle_)); }

}  // namespace engine
