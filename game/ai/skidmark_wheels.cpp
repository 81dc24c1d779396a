/*
 * On waking, walks the wheel colliders of the object and its children, inactive ones included, and
 * equips each for marks.
 */
#include "game/ai/skidmark_wheels.h"

#include "engine/physics/wheel_collider.h"
#include "game/ai/tavik_wheel_skidmarks.h"

namespace game {

REFLECT(SkidmarkWheels, startSlipValue);

void SkidmarkWheels::Awake() {
  for (engine::WheelCollider* w : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
    // A wheel set up by hand keeps its own settings.
    if (w->GetComponent<TavikWheelSkidmarks>()) continue;
    auto* marks = w->gameObject().AddComponent<TavikWheelSkidmarks>();
    marks->vehicle = &gameObject();
    marks->startSlipValue = startSlipValue;
  }
}

}  // namespace game
