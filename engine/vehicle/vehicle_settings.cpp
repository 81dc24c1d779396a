/*
 * Holds the kit's shared static state and a constant table of presets. Preset uses the number as a
 * row index, so the rows must stay in the order of BehaviorType.
 */
#include "engine/vehicle/vehicle_settings.h"

#include <algorithm>
#include <array>

namespace engine {

// Reset repeats these three defaults; change both places together.
int VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Racing);
bool VehicleSettings::useAccelerometerForSteering = false;
bool VehicleSettings::useSteeringWheelForSteering = false;

void VehicleSettings::SetBehavior(int type) { behaviorType = std::clamp(type, 0, 5); }

void VehicleSettings::Reset() {
  behaviorType = static_cast<int>(BehaviorType::Racing);
  useAccelerometerForSteering = false;
  useSteeringWheelForSteering = false;
}

const BehaviorPreset& VehicleSettings::Preset(int type) {
  //                                         name           steer  trac  abs    tcs   counter front rear  downforce
  static const std::array<BehaviorPreset, 6> presets{{
      {"Simulator", 0.00f, 0.00f, false, false, 0.0f, 1.00f, 1.00f, 1.0f},
      {"Racing", 0.20f, 0.35f, true, true, 0.0f, 1.00f, 1.00f, 1.0f},
      {"SemiArcade", 0.45f, 0.60f, true, true, 0.2f, 1.05f, 1.05f, 1.5f},
      {"Drift", 0.05f, 0.10f, true, false, 0.6f, 1.00f, 0.75f, 1.0f},
      {"Fun", 0.50f, 0.70f, true, true, 0.3f, 1.15f, 1.15f, 2.0f},
      {"Custom", 0.00f, 0.00f, false, false, 0.0f, 1.00f, 1.00f, 1.0f},
  }};
  // behaviorType is public and can be set without SetBehavior, so the index is clamped here too: 9
  // reads Custom, −1 Simulator. The table is static, so the reference stays valid.
  return presets[static_cast<size_t>(std::clamp(type, 0, 5))];
}

}  // namespace engine
