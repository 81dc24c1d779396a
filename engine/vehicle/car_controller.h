// Vaulter engine — CarController: the player's car (and any car driven like one).
//
// Sits on the car's root next to its Rigidbody; drives the WheelColliders listed in `wheels` every physics step from
// four inputs — throttle, brake, steering, handbrake — and turns and spins the visible wheels every frame.
//
// Where the inputs come from:
//   - `canControl` off: nothing (the car coasts and, once slow, holds still);
//   - `externalInput` on: the values given to SetInputs (the autopilot, a replay) — the same inputs a player has;
//   - otherwise the player: keyboard (W/S/A/D or the arrows, Space for the handbrake), gamepad (right trigger, left
//     trigger, left stick, A), the on-screen DrivingButtons, and — chosen by VehicleSettings' two steering switches —
//     tilt (gamepad stick, else the mouse's sideways position) or the on-screen SteeringWheel.
//   Nitro (Left Shift or N, gamepad X, the on-screen "Nitro" button) burns the tank while held.
// Holding the brake at a standstill engages reverse; the throttle then brakes until the car stops.
//
// Handling: torque is the engine's up to the speed where its power runs out, split over the driven wheels; air drag
// caps the top speed; the steering lock narrows with speed; anti-roll bars and downforce keep it flat. The behaviour
// preset (VehicleSettings) adds the driving aids: steering and traction helpers, ABS, traction control.
//
// Sections: CarWheel · CarController (prefab settings, aids, state, inputs)
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/vehicle/vehicle_settings.h"

namespace engine {

// ---- CarWheel: one wheel of the car ------------------------------------------------------------------------------
struct CarWheel {
  Ref<WheelCollider> collider;
  Ref<Transform> visual;  // set to the wheel's pose every frame (a child of it holds the tyre mesh)
  bool steer = false;     // turned by the steering
  bool motor = false;     // driven by the engine
  bool handbrake = false; // locked by the handbrake
};
REFLECT_STRUCT(CarWheel, collider, visual, steer, motor, handbrake)

// ---- CarController --------------------------------------------------------------------------------------------
class CarController : public Component {
 public:
  // ---- prefab settings ----
  std::vector<CarWheel> wheels;
  float maxSpeed = 160.0f;                    // km/h forward
  float maxReverseSpeed = 30.0f;              // km/h
  float engineTorque = 2400.0f;               // Nm at the wheels in total, at low speed
  float enginePower = 110.0f;                 // kW at the wheels: torque falls off where force × speed reaches it
  float brakeTorque = 2500.0f;                // Nm per wheel at full brake
  float handbrakeTorque = 4000.0f;            // Nm per handbrake wheel
  float maxSteerAngle = 34.0f;                // degrees at a standstill
  float highSpeedSteerAngle = 8.0f;           // degrees at highSpeedSteerAngleAtSpeed and above
  float highSpeedSteerAngleAtSpeed = 140.0f;  // km/h
  float steerSpeed = 3.5f;                    // how fast the steering follows its input, lock to lock per second
  float airDrag = 0.42f;                      // N per (m/s)²
  float downforce = 1.5f;                     // N per (m/s)², pressing the car down
  float antiRoll = 9000.0f;                   // N per unit of left-right suspension difference
  float handbrakeSideGrip = 0.45f;            // sideways grip of the handbrake wheels while it is pulled
  float gripScale = 1.0f;                     // multiplies every tyre's sideways grip (a car's handling rating)
  int gears = 5;                              // for the engine sound only
  float idleRPM = 900.0f, maxRPM = 6500.0f;

  // ---- aids used with the Custom behaviour preset ----
  float steeringHelper = 0.2f;
  float tractionHelper = 0.3f;
  bool useABS = true;
  bool useTCS = true;
  float counterSteering = 0.0f;

  // ---- nitro: a push forward while held, from a tank that refills slowly; none with an empty tank ----
  float nitroForce = 0;          // N along the car while it burns (0: the car has no nitro)
  float nitroCapacity = 0;       // seconds of burn in a full tank
  float nitroRefill = 0.1f;      // tank seconds regained per second while not burning
  float nitroSpeedBonus = 0.2f;  // the limiter's top speed rises by this fraction while it burns

  // ---- state ----
  /// The player (or SetInputs) drives this car; off, it coasts and holds still once slow.
  bool canControl = false;
  /// Inputs come from SetInputs instead of the player's devices.
  bool externalInput = false;
  /// The inputs in use this step: throttle 0 … 1, brake 0 … 1 (the brake lights follow it), steering −1 … 1
  /// (smoothed), handbrake 0 … 1.
  float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0;
  bool reversing = false;
  /// Seconds of nitro left, and whether it burns this step.
  float nitroFuel = 0;
  bool nitroBurning = false;
  int currentGear = 1;
  float engineRPM = 900.0f;

  /// Speed in km/h; forward speed (negative backwards) in m/s.
  float speed() const;
  float forwardSpeed() const;
  /// The steering lock at the current speed, degrees.
  float currentSteerAngle() const;
  /// True when at least one wheel touches the ground.
  bool isGrounded() const;
  Rigidbody* rigidbody() const { return rb_.get(); }

  /// Inputs for `externalInput`: throttle and brake 0 … 1, steer −1 … 1, handbrake 0 … 1. Brake at a standstill
  /// reverses, exactly as for the player.
  void SetInputs(float throttle, float brake, float steer, float handbrake);
  /// Nitro held (for `externalInput`; the player's keys and button are read otherwise).
  void SetNitroInput(bool held) { external_.nitro = held ? 1.0f : 0.0f; }
  /// A full tank.
  void FillNitro() { nitroFuel = nitroCapacity; }

  /// Every car controller that has woken and is not yet destroyed, in the order they woke (also inactive ones and
  /// those being destroyed: callers skip what they must). The HUD looks for the player's car every frame; a search
  /// of the whole scene for it would cost more than the race it shows.
  static const std::vector<CarController*>& Live();

  ~CarController() override;
  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  struct Raw {
    float throttle = 0, brake = 0, steer = 0, handbrake = 0, nitro = 0;
  };
  Raw ReadPlayer() const;
  BehaviorPreset Aids() const;
  void Prepare();
  void ApplyAids(const BehaviorPreset& aid, Rigidbody& rb, float dt);
  void ApplyAntiRoll(Rigidbody& rb);
  /// Burns or refills the tank; true while it pushes.
  bool BurnNitro(const Raw& in, Rigidbody& rb, float dt);

  Raw external_;
  Ref<Rigidbody> rb_;
  bool prepared_ = false;
  bool nitroEmptied_ = false;  // burnt empty while held: no burn until released
  std::vector<float> baseSideStiffness_;       // each wheel's sideways stiffness from the prefab
  std::vector<std::pair<int, int>> axles_;     // left and right wheel of each axle, for the anti-roll bars
  std::vector<Vector3> wheelLocal_;            // each wheel's mount in the car's frame
};

}  // namespace engine
