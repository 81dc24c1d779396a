// Vaulter engine — the on-screen driving buttons: gas, brake, left, right, handbrake, nitro (and the steering wheel).
//
// The HUD places a DrivingButtons component with its button objects; each button object carries a DrivingButton
// that turns mouse or touch presses into SetButton calls (several fingers at once work). The player's CarController
// reads the live DrivingButtons while it is enabled.
//
//   HideButtons()  hides every button and stops reading them (the run has not started yet);
//   ShowButtons()  shows the buttons the steering scheme uses and reads them again: left and right only with the
//                  steering buttons, the wheel only with the steering-wheel switch (VehicleSettings).
// With `touchOnly` the buttons show only while the last input was a touch (Input::touchLastUsed): a desktop player
// at the keyboard sees the road, and the pads come back with the first touch.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class DrivingButtons : public Component {
 public:
  Ref<GameObject> gasButton, brakeButton, leftButton, rightButton, handbrakeButton, steeringWheel;
  bool touchOnly = false;
  /// Shown only when the player's car has nitro (optional).
  Ref<GameObject> nitroButton;

  /// The enabled DrivingButtons of the scene, nullptr when none.
  static DrivingButtons* Current();

  /// Presses or releases "Gas", "Brake", "Left", "Right", "Handbrake" or "Nitro"; other names are ignored.
  void SetButton(const std::string& name, bool pressed);
  bool IsPressed(const std::string& name) const;

  /// What the car reads (all 0 while the component is disabled).
  float gas() const;
  float brake() const;
  float steer() const;  // −1 left … 1 right
  float handbrake() const;
  float nitro() const;

  void HideButtons();
  void ShowButtons();
  bool buttonsShown() const { return shown_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ApplyVisibility();
  bool gas_ = false, brake_ = false, left_ = false, right_ = false, handbrake_ = false, nitro_ = false;
  bool shown_ = true;
  bool wheelScheme_ = false, tiltScheme_ = false, touch_ = false;
};

/// One on-screen button: hold to press. `button` names it for DrivingButtons::SetButton.
class DrivingButton : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
 public:
  std::string button = "Gas";
  /// The buttons it feeds; empty means DrivingButtons::Current().
  Ref<DrivingButtons> buttons;

  void OnPointerDown(ui::PointerEventData& e) override;
  void OnPointerUp(ui::PointerEventData& e) override;
  void OnDisable() override;

 private:
  DrivingButtons* Target() const;
  int pointers_ = 0;  // fingers holding it
};

}  // namespace engine
