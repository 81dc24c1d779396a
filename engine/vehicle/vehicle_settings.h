// Vaulter engine — the vehicle kit's global settings: driving behaviour presets and the two steering switches.
//
// Every CarController reads these at each physics step, so a change (the settings popup, the spawner picking the
// racing preset) applies to every car at once.
#pragma once

#include <string>

namespace engine {

/// Driving behaviour presets, stored and compared as int (0 … 5).
enum class BehaviorType : int {
  Simulator = 0,   // no driving aids
  Racing = 1,      // the game's own: stable, grippy, forgiving at the limit
  SemiArcade = 2,  // strong aids, easy
  Drift = 3,       // loose rear, counter-steer help
  Fun = 4,         // extra grip and downforce
  Custom = 5,      // each car's own aid settings
};

/// What a preset changes on every car.
struct BehaviorPreset {
  std::string name;
  float steeringHelper = 0;   // 0 … 1: turns the velocity towards the heading (less sideways sliding)
  float tractionHelper = 0;   // 0 … 1: damps yaw while the car slides (catches spins)
  bool abs = false;           // releases locking brakes
  bool tcs = false;           // cuts torque to spinning driven wheels
  float counterSteering = 0;  // 0 … 1: steers into a slide by itself
  float frontGrip = 1;        // multiplies the cars' sideways grip, front and rear
  float rearGrip = 1;
  float downforceScale = 1;
};

struct VehicleSettings {
  /// The current preset, 0 … 5 (BehaviorType); 1, the racing preset, by default.
  static int behaviorType;
  /// Steering switches of the settings screen. Tilt: steer with the tilt (on the desktop: the gamepad stick, or
  /// the mouse's sideways position). Wheel: steer with the on-screen steering wheel. Both off: steering buttons.
  static bool useAccelerometerForSteering;
  static bool useSteeringWheelForSteering;

  /// Sets the preset; out-of-range values are clamped into 0 … 5.
  static void SetBehavior(int type);
  static const BehaviorPreset& Preset(int type);
  static const BehaviorPreset& CurrentPreset() { return Preset(behaviorType); }
  /// Back to the defaults (racing preset, steering buttons) — tests start from this.
  static void Reset();
};

}  // namespace engine
