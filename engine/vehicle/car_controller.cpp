/*
 * Drives a wheeled car from the physics step. FixedUpdate takes inputs from SetInputs or the
 * player's devices, turns them into torque, brake, steering and sideways grip on the wheel
 * colliders, and adds drag, downforce, nitro, anti-roll and aid forces to the body. Prepare has to
 * run before the first of those writes, because it saves the prefab's tyre stiffness and the wheel
 * mounts that later steps build on. LateUpdate copies the collider poses to the visible wheels.
 * Awake and the destructor keep one shared list of controllers, which Live hands out.
 */
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/vehicle/driving_buttons.h"
#include "engine/vehicle/steering_wheel.h"

namespace engine {

// Settings and the two control switches are listed here; running state such as reversing,
// nitroFuel or engineRPM is not.
REFLECT(CarController, wheels, maxSpeed, maxReverseSpeed, engineTorque, enginePower, brakeTorque, handbrakeTorque,
        maxSteerAngle, highSpeedSteerAngle, highSpeedSteerAngleAtSpeed, steerSpeed, airDrag, downforce, antiRoll,
        handbrakeSideGrip, gripScale, nitroForce, nitroCapacity, nitroRefill, nitroSpeedBonus, gears, idleRPM, maxRPM, steeringHelper, tractionHelper, useABS, useTCS, counterSteering,
        canControl, externalInput);

namespace {
constexpr float kStickDeadZone = 0.15f;
constexpr float kHoldSpeed = 0.6f;  // m/s: below this, with no pedal pressed, the car holds still

float DeadZone(float v) {
  float a = std::fabs(v);
  if (a < kStickDeadZone) return 0.0f;
  // Rescales the rest of the travel so the output starts from 0 at the edge instead of jumping:
  // 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and full deflection still gives 1.
  return std::copysign((a - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}
}  // namespace

namespace {
std::vector<CarController*>& LiveControllers() {
  // A function-local static is built on first use, so a controller can register however early it
  // wakes.
  static std::vector<CarController*> live;
  return live;
}
}  // namespace

const std::vector<CarController*>& CarController::Live() { return LiveControllers(); }

CarController::~CarController() {
  auto& live = LiveControllers();
  // The list holds raw pointers, so an entry left behind here would dangle. Erasing this way keeps
  // the others in waking order.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void CarController::Awake() {
  rb_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
  auto& live = LiveControllers();
  // The search keeps a controller from being listed twice if Awake runs again.
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

float CarController::speed() const {
  Rigidbody* rb = rb_.get();
  // Uses the whole velocity, sideways and vertical parts included, so it is never negative; 3.6
  // turns m/s into km/h. Without a body it reads 0.
  return rb ? rb->velocity().magnitude() * 3.6f : 0.0f;
}

float CarController::forwardSpeed() const {
  Rigidbody* rb = rb_.get();
  return rb ? Vector3::Dot(rb->velocity(), transform().forward()) : 0.0f;
}

float CarController::currentSteerAngle() const {
  // Blends the lock by speed: with the defaults, 70 km/h gives t = 0.5 and a lock of 21 degrees. A
  // reference speed of 0 or less selects the high-speed lock and avoids dividing by zero.
  float t = highSpeedSteerAngleAtSpeed > 0 ? speed() / highSpeedSteerAngleAtSpeed : 1.0f;
  return Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, t);
}

bool CarController::isGrounded() const {
  for (const CarWheel& w : wheels)
    if (WheelCollider* c = w.collider.get(); c && c->isGrounded()) return true;
  return false;
}

void CarController::SetInputs(float throttle, float brake, float steer, float handbrake) {
  // The values stay in force until the next call. Nitro is left alone, since SetNitroInput sets it
  // separately.
  external_.throttle = Mathf::Clamp01(throttle);
  external_.brake = Mathf::Clamp01(brake);
  external_.steer = Mathf::Clamp(steer, -1.0f, 1.0f);
  external_.handbrake = Mathf::Clamp01(handbrake);
}

CarController::Raw CarController::ReadPlayer() const {
  Raw r;
  bool up = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow);
  bool down = Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow);
  bool left = Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow);
  bool right = Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow);
  r.throttle = up ? 1.0f : 0.0f;
  r.brake = down ? 1.0f : 0.0f;
  r.handbrake = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
  r.nitro = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::N) ? 1.0f : 0.0f;
  // Left and right held together cancel to 0, which below counts as no keyboard steering and lets
  // another device steer.
  float keys = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);

  float stick = 0;
  if (Input::gamepadConnected()) {
    // Pedals take the strongest of the devices, so an idle gamepad or button panel cannot cancel a
    // pressed key.
    r.throttle = std::max(r.throttle, Mathf::Clamp01(Input::GetGamepadAxis("TriggerR")));
    r.brake = std::max(r.brake, Mathf::Clamp01(Input::GetGamepadAxis("TriggerL")));
    if (Input::GetKey(KeyCode::JoystickA)) r.handbrake = 1.0f;
    if (Input::GetKey(KeyCode::JoystickX)) r.nitro = 1.0f;
    stick = DeadZone(Input::GetGamepadAxis("LeftX"));
  }

  float buttons = 0;
  if (DrivingButtons* b = DrivingButtons::Current()) {
    r.throttle = std::max(r.throttle, b->gas());
    r.brake = std::max(r.brake, b->brake());
    r.handbrake = std::max(r.handbrake, b->handbrake());
    r.nitro = std::max(r.nitro, b->nitro());
    buttons = b->steer();
  }

  float steer = 0;
  if (VehicleSettings::useAccelerometerForSteering) {
    // No accelerometer on the desktop: the stick tilts, or else the mouse's sideways position does.
    if (stick != 0) {
      steer = stick;
    } else {
      Vector2 screen = Input::screenSize();
      // Full lock is reached 35% of the screen width from the centre: on a screen 1000 wide, x =
      // 675 gives 0.5 and x = 850 gives 1. The width check avoids a division by zero.
      if (screen.x > 0) steer = Mathf::Clamp((Input::mousePosition().x - screen.x * 0.5f) / (screen.x * 0.35f), -1.0f, 1.0f);
    }
  } else if (VehicleSettings::useSteeringWheelForSteering) {
    if (SteeringWheel* w = SteeringWheel::Current()) steer = w->input();
  } else {
    steer = buttons;
  }
  if (stick != 0) steer = stick;  // a gamepad always steers
  if (keys != 0) steer = keys;    // and so does the keyboard
  r.steer = Mathf::Clamp(steer, -1.0f, 1.0f);
  return r;
}

BehaviorPreset CarController::Aids() const {
  // With Custom, the car's own five aid settings replace those of the preset, while its remaining
  // fields, such as the grip and downforce scales, still come from VehicleSettings. Other
  // behaviours ignore the car's aid fields.
  if (VehicleSettings::behaviorType == static_cast<int>(BehaviorType::Custom)) {
    BehaviorPreset p = VehicleSettings::Preset(static_cast<int>(BehaviorType::Custom));
    p.steeringHelper = steeringHelper;
    p.tractionHelper = tractionHelper;
    p.abs = useABS;
    p.tcs = useTCS;
    p.counterSteering = counterSteering;
    return p;
  }
  return VehicleSettings::CurrentPreset();
}

void CarController::Prepare() {
  prepared_ = true;
  // Runs once, before FixedUpdate first overwrites the stiffness. Wheels without a collider still
  // get an entry, so both lists share their indices with wheels.
  baseSideStiffness_.clear();
  wheelLocal_.clear();
  for (const CarWheel& w : wheels) {
    WheelCollider* c = w.collider.get();
    baseSideStiffness_.push_back(c ? c->sidewaysFriction.stiffness : 1.0f);
    wheelLocal_.push_back(c ? transform().InverseTransformPoint(c->transform().position()) : Vector3{});
  }
  // Axles for the anti-roll bars: a left and a right wheel at the same distance along the car.
  axles_.clear();
  std::vector<bool> used(wheels.size(), false);
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* a = wheels[i].collider.get();
    if (!a || used[i]) continue;
    Vector3 pa = transform().InverseTransformPoint(a->transform().position());
    for (size_t j = i + 1; j < wheels.size(); ++j) {
      WheelCollider* b = wheels[j].collider.get();
      if (!b || used[j]) continue;
      Vector3 pb = transform().InverseTransformPoint(b->transform().position());
      // Opposite signs of x mean opposite sides of the car; a wheel on the centre line (x = 0)
      // finds no partner. The pair is stored left first, left being negative x, and used keeps a
      // wheel out of a second axle.
      if (std::fabs(pa.z - pb.z) < 0.2f && pa.x * pb.x < 0) {
        axles_.push_back(pa.x < 0 ? std::make_pair(static_cast<int>(i), static_cast<int>(j))
                                  : std::make_pair(static_cast<int>(j), static_cast<int>(i)));
        used[i] = used[j] = true;
        break;
      }
    }
  }
}

void CarController::FixedUpdate() {
  Rigidbody* rb = rb_.get();
  // Looks again for a body that was not there in Awake; until one is found the step does nothing.
  if (!rb) {
    rb_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
    rb = rb_.get();
    if (!rb) return;
  }
  if (!prepared_) Prepare();
  const float dt = Time::fixedDeltaTime();
  const BehaviorPreset aid = Aids();

  Raw in;
  // Without control the inputs stay at zero, so the code below still runs and lets the car coast,
  // then hold.
  if (canControl) in = externalInput ? external_ : ReadPlayer();

  const Vector3 v = rb->velocity();
  const Vector3 fwd = transform().forward();
  const Vector3 up = transform().up();
  const float vf = Vector3::Dot(v, fwd);
  const float kmh = v.magnitude() * 3.6f;

  // Pedals: the brake at a standstill engages reverse; while reversing the throttle brakes.
  if (!reversing) {
    // Reverse engages below 0.5 m/s forward, which includes a car already rolling backwards.
    // Leaving it needs the throttle and a backward speed under 0.5 m/s; until then the throttle
    // acts as the brake pedal.
    if (in.brake > 0.1f && vf < 0.5f && in.throttle < 0.1f) reversing = true;
  } else if (in.throttle > 0.1f && vf > -0.5f) {
    reversing = false;
  }
  const float gas = reversing ? -in.brake : in.throttle;
  const float pedal = reversing ? in.throttle : in.brake;
  throttleInput = in.throttle;
  brakeInput = pedal;
  handbrakeInput = in.handbrake;

  // Steering follows its input at steerSpeed, a little quicker back towards the centre.
  const float target = in.steer;
  const bool returning = target == 0 || target * steerInput < 0;
  // At steerSpeed 3.5 the way from centre to full lock takes about 0.29 s, and the way back about
  // 0.18 s.
  steerInput = Mathf::MoveTowards(steerInput, target, steerSpeed * dt * (returning ? 1.6f : 1.0f));
  const float lock = currentSteerAngle();
  float counter = 0;
  if (aid.counterSteering > 0 && std::fabs(vf) > 5.0f) {
    // Steer into a slide: the angle between where the car points and where it goes.
    Vector3 local = transform().InverseTransformDirection(v);
    // The absolute z measures the angle from the car's long axis when it rolls backwards too.
    // Sliding 5 m/s sideways at 20 m/s forward is about 14 degrees, so a setting of 0.5 adds about
    // 7.
    counter = std::atan2(local.x, std::fabs(local.z)) * Mathf::Rad2Deg * aid.counterSteering;
  }
  // Clamped to maxSteerAngle rather than to the narrower lock, so counter-steering may turn the
  // wheels further than the driver can at speed.
  const float steerAngle = Mathf::Clamp(steerInput * lock + counter, -maxSteerAngle, maxSteerAngle);

  // Engine: full torque until its power runs out, then constant power; the limiter fades it near top speed.
  int motors = 0;
  float radius = 0.35f;
  for (const CarWheel& w : wheels)
    if (w.motor && w.collider) {
      ++motors;
      radius = w.collider->radius;
    }
  // Works in newtons at the road. With the defaults and a 0.35 m wheel, torque allows 2400 / 0.35
  // = 6857 N, and 110 kW becomes the lower limit above about 16 m/s. The minimum of 1 m/s avoids
  // dividing by zero at rest.
  const float drive = std::min(engineTorque / std::max(radius, 0.05f), enginePower * 1000.0f / std::max(std::fabs(vf), 1.0f));
  // Has to come before the limit, which rises in the same step that nitro burns.
  nitroBurning = BurnNitro(in, *rb, dt);
  const float limit = reversing ? maxReverseSpeed : maxSpeed * (nitroBurning ? 1.0f + nitroSpeedBonus : 1.0f);
  // Fades the torque out over the last 4 km/h: with a limit of 160, a car at 158 gets half. It
  // never turns negative, so the limiter does not brake.
  const float fade = Mathf::Clamp01((limit - kmh) / 4.0f);
  // Turns force back into torque and shares it among the driven wheels; a car with none gets 0
  // instead of a division by zero.
  const float wheelTorque = motors > 0 ? gas * drive * radius / static_cast<float>(motors) * fade : 0.0f;
  const bool hold = std::fabs(gas) < 0.05f && pedal < 0.05f && in.handbrake < 0.05f && v.magnitude() < kHoldSpeed;
  const bool coasting = gas == 0 && pedal == 0;

  for (size_t i = 0; i < wheels.size(); ++i) {
    const CarWheel& cw = wheels[i];
    WheelCollider* w = cw.collider.get();
    if (!w) continue;
    WheelHit hit;
    const bool grounded = w->GetGroundHit(hit);
    float torque = cw.motor ? wheelTorque : 0.0f;
    if (aid.tcs && torque != 0 && grounded) {
      // Traction control: no more torque than the tyre's grip can pass to the road, and less while it spins.
      const WheelFrictionCurve& fc = w->forwardFriction;
      // The load on the wheel times the peak friction gives the force the tyre can pass on, and
      // the radius makes that a torque.
      float grip = hit.force * fc.extremumValue * fc.stiffness * w->radius;
      torque = Mathf::Sign(torque) * std::min(std::fabs(torque), grip);
      float spin = -hit.forwardSlip * Mathf::Sign(torque);
      // Slip in the direction of drive counts as spin. At 0.2 past the tyre's peak the torque
      // drops to 1 - 0.2 * 3 = 0.4 of its value, and it never falls below 0.3.
      if (spin > fc.extremumSlip) torque *= Mathf::Clamp(1.0f - (spin - fc.extremumSlip) * 3.0f, 0.3f, 1.0f);
    }
    float brake = pedal * brakeTorque;
    // Left out below 3 m/s, so the pedal can bring the car to a full stop. Only the pedal's share
    // is cut: engine braking, holding and the handbrake are added afterwards, so the handbrake can
    // still lock its wheels under ABS.
    if (aid.abs && brake > 0 && grounded && std::fabs(vf) > 3.0f && hit.forwardSlip * Mathf::Sign(vf) > 0.35f)
      brake *= 0.3f;  // ABS: let a locking wheel roll again
    if (coasting && cw.motor) brake += 0.04f * brakeTorque;  // engine braking
    if (hold) brake += 0.6f * brakeTorque;                    // parked
    if (cw.handbrake) brake += in.handbrake * handbrakeTorque;
    w->motorTorque = torque;
    w->brakeTorque = brake;
    w->steerAngle = cw.steer ? steerAngle : 0.0f;
    float grip = (cw.steer ? aid.frontGrip : aid.rearGrip) * gripScale;
    // Sideways grip shrinks with the lever: at the default 0.45, half pull leaves 0.725 and full
    // pull 0.45, which lets the tail slide.
    if (cw.handbrake) grip *= 1.0f - (1.0f - handbrakeSideGrip) * in.handbrake;
    // Starts from the saved prefab value each step; scaling the current stiffness would compound
    // from step to step. The size check covers wheels added after Prepare.
    if (i < baseSideStiffness_.size()) w->sidewaysFriction.stiffness = baseSideStiffness_[i] * grip;
  }

  // Air: drag against the motion, downforce while on the ground.
  const float v2 = v.sqrMagnitude();
  // Multiplying the velocity by its own length makes drag grow with the square of speed: 0.42 at
  // 40 m/s gives 672 N.
  if (v2 > 1e-4f) rb->AddForce(v * (-airDrag * std::sqrt(v2)));
  const bool grounded = isGrounded();
  if (grounded) rb->AddForce(up * (-downforce * aid.downforceScale * v2));

  ApplyAntiRoll(*rb);
  if (grounded) ApplyAids(aid, *rb, dt);

  // Engine note: an automatic gearbox by speed, for the sound.
  const float gearSpan = std::max(maxSpeed, 1.0f) / static_cast<float>(std::max(gears, 1));
  currentGear = reversing ? -1 : std::clamp(1 + static_cast<int>(kmh / gearSpan), 1, std::max(gears, 1));
  const float inGear = reversing ? kmh / std::max(maxReverseSpeed, 1.0f) : std::fmod(kmh, gearSpan) / gearSpan;
  // With the defaults a gear spans 32 km/h, so 80 km/h is halfway through third: 0.25 + 0.75 * 0.5
  // = 0.625, or 4400 rpm at full throttle. Off the throttle the 0.35 floor gives 2125.
  const float wantRPM = idleRPM + (maxRPM - idleRPM) * Mathf::Clamp01(0.25f + 0.75f * inGear) * std::max(0.35f, std::fabs(gas));
  engineRPM = Mathf::MoveTowards(engineRPM, wantRPM, (maxRPM - idleRPM) * 3.0f * dt);
}

bool CarController::BurnNitro(const Raw& in, Rigidbody& rb, float dt) {
  const bool held = in.nitro > 0.5f;
  // A tank burnt empty waits for the button to be let go, so the trickle of refill does not stutter on and off.
  if (!held) nitroEmptied_ = false;
  const bool burn = held && !nitroEmptied_ && nitroForce > 0 && nitroFuel > 0 && !reversing && isGrounded();
  if (!burn) {
    // The tank also refills while the button is held but nitro cannot burn, as in the air or in
    // reverse.
    nitroFuel = std::min(nitroCapacity, nitroFuel + nitroRefill * dt);
    return false;
  }
  nitroFuel = std::max(0.0f, nitroFuel - dt);
  // The exact comparison works because the line above clamps the fuel to 0.
  if (nitroFuel == 0) nitroEmptied_ = true;
  rb.AddForce(transform().forward() * nitroForce);
  return true;
}

void CarController::ApplyAntiRoll(Rigidbody& rb) {
  if (antiRoll <= 0) return;
  const Vector3 pos = transform().position();
  const Quaternion rot = transform().rotation();
  const Vector3 up = rot * Vector3::up();
  for (auto [li, ri] : axles_) {
    WheelCollider* l = wheels[static_cast<size_t>(li)].collider.get();
    WheelCollider* r = wheels[static_cast<size_t>(ri)].collider.get();
    if (!l || !r) continue;
    // Travel 0 compressed … 1 extended; the bar pushes the compressed side up and the extended side down.
    float tl = l->isGrounded() ? 1.0f - l->compression() : 1.0f;
    float tr = r->isGrounded() ? 1.0f - r->compression() : 1.0f;
    // With compression 0.7 on the left and 0.3 on the right, f is (0.3 - 0.7) * 9000 = -3600: the
    // left side is pushed up by 3600 N and the right side down. A wheel in the air counts as fully
    // extended but gets no force itself.
    float f = (tl - tr) * antiRoll;
    if (f == 0) continue;
    if (l->isGrounded()) rb.AddForceAtPosition(up * -f, pos + rot * wheelLocal_[static_cast<size_t>(li)]);
    if (r->isGrounded()) rb.AddForceAtPosition(up * f, pos + rot * wheelLocal_[static_cast<size_t>(ri)]);
  }
}

void CarController::ApplyAids(const BehaviorPreset& aid, Rigidbody& rb, float dt) {
  const Vector3 up = transform().up();
  const Vector3 v = rb.velocity();
  const Vector3 flat = Vector3::ProjectOnPlane(v, up);
  const float speedFlat = flat.magnitude();
  // At a crawl the direction of motion is too unsteady to steer by.
  if (speedFlat < 2.0f) return;
  const Vector3 fwd = Vector3::ProjectOnPlane(transform().forward(), up).normalized();
  Vector3 heading = Vector3::Dot(flat, fwd) >= 0 ? fwd : -fwd;  // backwards counts as straight too
  float slip = Vector3::SignedAngle(flat, heading, up);  // degrees the motion lags the heading
  if (aid.steeringHelper > 0 && std::fabs(slip) < 75.0f) {
    // Turn the motion towards the heading: a share of the slip angle per second, no speed gained or lost.
    float turn = slip * Mathf::Clamp01(aid.steeringHelper * 3.0f * dt);
    Vector3 turned = Quaternion::AngleAxis(turn, up) * flat;
    // Only the part in the car's plane is turned; v - flat puts the part along its up axis back.
    rb.velocity(v - flat + turned);
  }
  if (aid.tractionHelper > 0 && std::fabs(slip) > 4.0f) {
    // A sliding car gets its spin damped, more the further it slides.
    Vector3 w = rb.angularVelocity();
    float yaw = Vector3::Dot(w, up);
    float k = Mathf::Clamp01(aid.tractionHelper * 4.0f * dt * Mathf::Clamp01(std::fabs(slip) / 30.0f));
    // Removes spin about the car's up axis alone, leaving pitch and roll as they are. The clamp on
    // k keeps a long step from reversing the spin.
    rb.angularVelocity(w - up * (yaw * k));
  }
}

void CarController::LateUpdate() {
  for (const CarWheel& w : wheels) {
    WheelCollider* c = w.collider.get();
    Transform* t = w.visual.get();
    // A wheel may lack its collider or its visible part; it is skipped here without affecting the
    // others.
    if (!c || !t) continue;
    Vector3 p;
    Quaternion q;
    if (t->parent() == c->transform().parent()) {
      c->GetLocalPose(p, q);  // siblings: no world round trip
      t->localPosition(p);
      t->localRotation(q);
    } else {
      c->GetWorldPose(p, q);
      t->SetPositionAndRotation(p, q);
    }
  }
}

}  // namespace engine
