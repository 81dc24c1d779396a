/*
 * Keeps the pressed state of the on-screen driving controls and decides which of them are visible.
 * A DrivingButton counts the pointers on it and passes presses by name to its DrivingButtons,
 * whose gas, brake, steer and other readings the car polls as 0 or 1, or -1 to 1 for steering.
 * Enabled panels register in a shared list, from which Current picks one. Hiding or disabling a
 * panel clears its presses.
 */
#include "engine/vehicle/driving_buttons.h"

#include <algorithm>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/vehicle/vehicle_settings.h"

namespace engine {

REFLECT(DrivingButtons, gasButton, brakeButton, leftButton, rightButton, handbrakeButton, steeringWheel, touchOnly,
        nitroButton);
REFLECT(DrivingButton, button, buttons);

namespace {
// Enabled DrivingButtons, newest last.
std::vector<Ref<DrivingButtons>>& Live() {
  static std::vector<Ref<DrivingButtons>> live;
  return live;
}
}  // namespace

DrivingButtons* DrivingButtons::Current() {
  auto& live = Live();
  // Drops references to destroyed panels first, then searches from the back, so the newest active
  // panel wins.
  live.erase(std::remove_if(live.begin(), live.end(), [](const Ref<DrivingButtons>& r) { return !r; }), live.end());
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (DrivingButtons* b = it->get(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

void DrivingButtons::SetButton(const std::string& name, bool pressed) {
  // Names are matched exactly, and an unknown one changes nothing.
  if (name == "Gas") gas_ = pressed;
  else if (name == "Brake") brake_ = pressed;
  else if (name == "Left") left_ = pressed;
  else if (name == "Right") right_ = pressed;
  else if (name == "Handbrake") handbrake_ = pressed;
  else if (name == "Nitro") nitro_ = pressed;
}

bool DrivingButtons::IsPressed(const std::string& name) const {
  if (name == "Gas") return gas_;
  if (name == "Brake") return brake_;
  if (name == "Left") return left_;
  if (name == "Right") return right_;
  if (name == "Handbrake") return handbrake_;
  if (name == "Nitro") return nitro_;
  return false;
}

float DrivingButtons::gas() const { return isActiveAndEnabled() && gas_ ? 1.0f : 0.0f; }
float DrivingButtons::brake() const { return isActiveAndEnabled() && brake_ ? 1.0f : 0.0f; }
float DrivingButtons::handbrake() const { return isActiveAndEnabled() && handbrake_ ? 1.0f : 0.0f; }
float DrivingButtons::nitro() const { return isActiveAndEnabled() && nitro_ ? 1.0f : 0.0f; }
float DrivingButtons::steer() const {
  if (!isActiveAndEnabled()) return 0.0f;
  // Both buttons held together cancel to 0.
  return (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
}

void DrivingButtons::HideButtons() {
  shown_ = false;
  gas_ = brake_ = left_ = right_ = handbrake_ = nitro_ = false;
  ApplyVisibility();
  enabled(false);
}

void DrivingButtons::ShowButtons() {
  // Set before enabling, because OnEnable also applies the visibility and reads it. The call after
  // that covers a panel that was already enabled.
  shown_ = true;
  enabled(true);
  ApplyVisibility();
}

void DrivingButtons::ApplyVisibility() {
  tiltScheme_ = VehicleSettings::useAccelerometerForSteering;
  // Tilt wins when both steering switches are on. Both choices are remembered so that Update can
  // notice a change.
  wheelScheme_ = VehicleSettings::useSteeringWheelForSteering && !tiltScheme_;
  auto show = [](const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get(); o && o->activeSelf() != on) o->SetActive(on);
  };
  touch_ = Input::touchLastUsed();
  bool visible = shown_ && (!touchOnly || touch_);
  bool steerButtons = visible && !tiltScheme_ && !wheelScheme_;
  show(gasButton, visible);
  show(brakeButton, visible);
  show(handbrakeButton, visible);
  show(nitroButton, visible);
  show(leftButton, steerButtons);
  show(rightButton, steerButtons);
  show(steeringWheel, visible && wheelScheme_);
  // A press must not outlive the steering buttons and keep turning the car once they are hidden.
  if (!steerButtons) left_ = right_ = false;
}

void DrivingButtons::OnEnable() {
  Live().emplace_back(this);
  ApplyVisibility();
}

void DrivingButtons::OnDisable() {
  // A finger still on a button when the buttons stop being read must not hold the gas down later.
  gas_ = brake_ = left_ = right_ = handbrake_ = nitro_ = false;
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const Ref<DrivingButtons>& r) { return !r || r.get() == this; }),
             live.end());
}

void DrivingButtons::Update() {
  bool tilt = VehicleSettings::useAccelerometerForSteering;
  bool wheel = VehicleSettings::useSteeringWheelForSteering && !tilt;
  // Reapplies visibility only when the steering scheme or the last-used kind of input has changed,
  // not every frame.
  if (tilt != tiltScheme_ || wheel != wheelScheme_ || touch_ != Input::touchLastUsed()) ApplyVisibility();
}

// ---- DrivingButton ------------------------------------------------------------------------------------------
DrivingButtons* DrivingButton::Target() const {
  // An assigned panel takes precedence; otherwise the press goes to the current one, if there is
  // one.
  if (DrivingButtons* b = buttons.get()) return b;
  return DrivingButtons::Current();
}

void DrivingButton::OnPointerDown(ui::PointerEventData&) {
  ++pointers_;
  if (DrivingButtons* b = Target()) b->SetButton(button, true);
}

void DrivingButton::OnPointerUp(ui::PointerEventData&) {
  // With two fingers down, lifting one leaves the count at 1 and the button pressed. The floor of
  // 0 absorbs a release that arrives after OnDisable has reset the count.
  pointers_ = std::max(0, pointers_ - 1);
  if (pointers_ == 0)
    if (DrivingButtons* b = Target()) b->SetButton(button, false);
}

void DrivingButton::OnDisable() {
  // Releases a button that is disabled while held, since its pointer-up may not arrive.
  if (pointers_ > 0)
    if (DrivingButtons* b = Target()) b->SetButton(button, false);
  pointers_ = 0;
}

}  // namespace engine
