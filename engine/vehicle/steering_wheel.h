// Vaulter engine — the on-screen steering wheel: drag it round to steer, let go and it springs back.
//
// On a UI element (a RectTransform under a Canvas) that takes the pointer. Turning it clockwise steers right; the
// input is the wheel's angle over `maximumSteeringAngle`. The car reads it while the steering-wheel switch
// (VehicleSettings::useSteeringWheelForSteering) is on.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class SteeringWheel : public Component,
                      public ui::IPointerDownHandler,
                      public ui::IDragHandler,
                      public ui::IPointerUpHandler {
 public:
  float maximumSteeringAngle = 200.0f;  // degrees of wheel turn for full lock
  float wheelReleasedSpeed = 350.0f;    // degrees per second back to the centre once let go

  /// The enabled, active wheel of the scene, nullptr when none.
  static SteeringWheel* Current();
  /// −1 (full left) … 1 (full right).
  float input() const { return maximumSteeringAngle > 0 ? angle_ / maximumSteeringAngle : 0.0f; }
  float angle() const { return angle_; }
  bool held() const { return held_; }

  void OnPointerDown(ui::PointerEventData& e) override;
  void OnDrag(ui::PointerEventData& e) override;
  void OnPointerUp(ui::PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float PointerAngle(Vector2 screen) const;
  void Apply();
  float angle_ = 0;
  float lastPointerAngle_ = 0;
  bool held_ = false;
  int pointerId_ = 0;
};

}  // namespace engine
