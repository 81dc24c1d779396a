/*
 * Drives one opponent round a loop of waypoints. In each physics step Engine applies the steering
 * and pedal inputs to the wheels, Navigate decides the next inputs from a NavMeshAgent's desired
 * velocity and the ray steering, CastRays refreshes that ray steering, and StepRecovery deals with
 * a stuck car. Engine goes first because it refreshes `speed`, which the later calls read. Update
 * handles what is seen and heard, and also the gear shifts that Engine's torque depends on. The
 * trigger callbacks set the brake zone state that DecidePedals obeys.
 */
#include "game/ai/tavik_smart_ai_car.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render_world.h"
#include "game/ai/tavik_brake_zone.h"
#include "game/state/player_data_controller.h"

namespace game {

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;
using engine::Quaternion;
using engine::Vector3;

REFLECT(TavikSmartAICar, rigid, FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
        RearRightWheelTransform, FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
        RearRightWheelCollider, allWheelColliders, antiRoll, waypointsContainer, currentWaypoint, obstacleLayers,
        wideRayLength, tightRayLength, sideRayLength, COM, maximumSpeedInBrakeZone, inBrakeZone, lap,
        totalWaypointPassed, nextWaypointPassRadius, _wheelTypeChoise, engineTorqueCurve, engineTorque, brakeTorque,
        minimumEngineRPM, maximumEngineRPM, maximumSpeed, steerAngle, highSpeedSteerAngle,
        highSpeedSteerAngleAtSpeed, currentGear, totalGears, gearSpeed, engineClip, skidClip, crashClips, wheelSmoke,
        chassis, currentLap, startTime, endTime, playerMain);

namespace {
// Engine gives the wheels no torque for this long at each shift.
constexpr float kGearChangeSeconds = 0.25f;
// Speed below which the car counts as stuck, and at which reversing stops (the opponents' scale).
constexpr float kStuckSpeed = 15, kFreeSpeed = 25;
// Seconds on the stuck timer: reversing starts at the first and is given up at the second.
constexpr float kStuckReverse = 4, kStuckGiveUp = 6;
}  // namespace

// Each rank adds a tenth of the scene's speed, up to 200: 150 at rank 2 gives 180, and at rank 4
// the sum of 210 is cut to 200.
float TavikSmartAICar::RankedTopSpeed(float sceneTopSpeed, int rank) {
  return std::min(sceneTopSpeed + sceneTopSpeed / 10.0f * static_cast<float>(rank), 200.0f);
}

// Signed along the car's own z axis, so it is negative when rolling backwards, and not multiplied
// by 3 as `speed` is.
float TavikSmartAICar::forwardVelocity() const {
  engine::Rigidbody* rb = rigid.get();
  return rb ? transform().InverseTransformDirection(rb->velocity()).z : 0.0f;
}

// Each sound gets a child object of its own, so it moves with the car and can be destroyed alone,
// as the crash sound is. Without a clip the source is still returned, but not started.
engine::AudioSource* TavikSmartAICar::MakeSound(const char* name, const std::shared_ptr<engine::AudioClip>& clip,
                                                float volume, bool loop) {
  engine::GameObject* g = engine::GameObject::Create(name);
  g->transform().SetParent(&transform(), false);
  auto* source = g->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->minDistance = 5;
  source->volume = volume;
  source->clip = clip;
  source->loop = loop;
  source->spatialBlend = 1;
  if (clip) source->Play();
  return source;
}

void TavikSmartAICar::Start() {
  currentLap = 1;
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  // The list is also a reflected field and may arrive filled; without clearing, wheels would
  // appear twice.
  allWheelColliders.clear();
  for (engine::WheelCollider* w : gameObject().GetComponentsInChildren<engine::WheelCollider>(true))
    allWheelColliders.emplace_back(w);
  if (!waypointsContainer) waypointsContainer = engine::Objects::FindObjectOfType<TavikWaypointsContainer>();

  engineAudio = MakeSound("engineSound", engineClip, 1, true);
  // Loops silently from the start; Update only raises and fades its volume.
  skidAudio = MakeSound("skidSound", skidClip, 0, true);

  if (wheelSmoke) {
    for (auto& w : allWheelColliders) {
      engine::WheelCollider* wheel = w.get();
      if (!wheel) continue;
      engine::GameObject* smoke = engine::Instantiate(wheelSmoke, &wheel->transform());
      engine::ParticleSystem* ps = smoke ? smoke->GetComponent<engine::ParticleSystem>() : nullptr;
      if (ps) {
        smoke->transform().localPosition(wheel->center);
        ps->enableEmission = false;
      }
      // Stored even when null, so that index i here and in allWheelColliders means the same wheel
      // in Update.
      wheelParticles.emplace_back(ps);
    }
  }

  engine::GameObject* nav = engine::GameObject::Create("Navigator");
  nav->transform().SetParent(&transform(), false);
  navigatorObject = nav;
  auto* agent = nav->AddComponent<engine::NavMeshAgent>();
  agent->radius = 1;
  // With a speed of 1 the desired velocity stays about unit length, so DecidePedals can use its
  // parts directly as steering and throttle.
  agent->speed = 1;
  agent->height = 1;
  agent->avoidancePriority = 99;
  navigator = agent;

  ApplyCenterOfMass();
  if (engine::Rigidbody* rb = rigid.get()) rb->maxAngularVelocity = 3;
  // Engine overwrites steerAngle at each step, so the low-speed lock has to be kept apart.
  defsteerAngle = steerAngle;
  if (PlayerDataController* pdc = PlayerDataController::Instance.get())
    maximumSpeed = RankedTopSpeed(maximumSpeed, pdc->playerData.Rank);
}

void TavikSmartAICar::OnEnable() {
  startTime = engine::Time::time();
  // A placeholder finish time, replaced when the car really finishes.
  endTime = engine::Time::time() + static_cast<float>(engine::Random::Range(800, 1000));
}

void TavikSmartAICar::ApplyCenterOfMass() {
  engine::Rigidbody* rb = rigid.get();
  engine::Transform* com = COM.get();
  if (!rb || !com) return;
  Vector3 p = com->localPosition(), s = transform().localScale();
  // The offset is scaled by the car's own scale only, so COM is expected directly below the car's
  // root.
  rb->centerOfMass = {p.x * s.x, p.y * s.y, p.z * s.z};
}

// ---- every physics step -------------------------------------------------------------------------------------------
void TavikSmartAICar::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  // Inputs arrive late by design of this order: rays cast in one step reach steerInput in the
  // next, and the wheels in the one after.
  Engine(dt);
  Navigate();
  CastRays();
  StepRecovery(dt, forwardVelocity());
  UprightIfRolledOver();
  AntiRoll(FrontLeftWheelCollider.get(), FrontRightWheelCollider.get());
  AntiRoll(RearLeftWheelCollider.get(), RearRightWheelCollider.get());
}

void TavikSmartAICar::Engine(float dt) {
  engine::Rigidbody* rb = rigid.get();
  if (!rb) return;
  // Unsigned, and three times the body's velocity: 20 reads as 60. Top speed, gear speeds, zone
  // speeds and the stuck limits are all compared in this scale.
  speed = rb->velocity().magnitude() * 3.0f;
  const float forward = forwardVelocity();
  acceleration = (forward - lastVelocity) / dt;
  lastVelocity = forward;
  // Drag grows only while the car gains forward speed: an acceleration of 10 gives 0.2, while
  // coasting or braking gives 0.
  rb->drag = Clamp(acceleration / 50.0f, 0.0f, 1.0f);

  // The lock changes with speed: with 40 at rest and 10 at a speed of 100, a speed of 50 allows 25
  // degrees.
  steerAngle = Lerp(defsteerAngle, highSpeedSteerAngle, speed / highSpeedSteerAngleAtSpeed);
  const float steer = Clamp(steerAngle * steerInput, -steerAngle, steerAngle);
  for (engine::WheelCollider* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get()})
    if (w) w->steerAngle = steer;

  engine::WheelCollider* fl = FrontLeftWheelCollider.get();
  engine::WheelCollider* fr = FrontRightWheelCollider.get();
  const float w = fl && fr ? std::fabs(fl->rpm() * fl->radius + fr->rpm() * fr->radius) * 0.5f / 3.25f : 0.0f;
  const float gearTop = gearSpeed.empty() ? maximumSpeed
                                          : gearSpeed[static_cast<size_t>(std::clamp(currentGear, 0,
                                                                       static_cast<int>(gearSpeed.size()) - 1))];
  // Each higher gear starts from a lower value, so the revs drop after a shift up. With 1000 to
  // 7000 rpm in gear 0, half of the range gives 3000 + 1000 = 4000; a standing wheel gives 0,
  // raised to 1000.
  engineRPM = Clamp(Lerp(-minimumEngineRPM * static_cast<float>(currentGear + 1), maximumEngineRPM,
                         w / (gearTop * 1.25f)) +
                        minimumEngineRPM,
                    minimumEngineRPM, maximumEngineRPM);

  if (engine::AudioSource* a = engineAudio.get()) {
    const float rate = engine::Time::deltaTime() * 5.0f;
    const float pitch = Lerp(1, 2, (engineRPM - minimumEngineRPM / 1.5f) / (minimumEngineRPM + maximumEngineRPM));
    a->pitch = engine::Mathf::MoveTowards(a->pitch, pitch, rate);
    const float volume = changingGear ? 0.35f : Clamp(motorInput - brakeInput, 0.35f, 0.85f);
    a->volume = engine::Mathf::MoveTowards(a->volume, volume, rate);
  }

  // One curve per gear, read at the current speed. A gear beyond the list uses the last curve, and
  // an empty list leaves the torque unscaled.
  float curve = 1.0f;
  if (!engineTorqueCurve.empty())
    curve = engineTorqueCurve[static_cast<size_t>(
                                  std::clamp(currentGear, 0, static_cast<int>(engineTorqueCurve.size()) - 1))]
                .Evaluate(speed);
  float torque = 0;
  // A gear change cuts the drive even in reverse. Going forward the brake takes drive away:
  // motorInput 1 with brakeInput 0.6 leaves 1 − 0.4 = 0.6 of the torque.
  if (changingGear) torque = 0;
  else if (reversing) torque = -engineTorque * Clamp01(motorInput) * curve;
  // No more drive beyond the top speed.
  else if (speed < maximumSpeed) torque = engineTorque * Clamp01(motorInput - brakeInput / 1.5f) * curve;
  auto drive = [&](engine::WheelCollider* wheel, bool driven) {
    if (wheel) wheel->motorTorque = driven ? torque : 0.0f;
  };
  // A type that is neither RWD nor FWD drives both axles.
  const bool front = _wheelTypeChoise != WheelType::RWD, rear = _wheelTypeChoise != WheelType::FWD;
  drive(FrontLeftWheelCollider.get(), front);
  drive(FrontRightWheelCollider.get(), front);
  drive(RearLeftWheelCollider.get(), rear);
  drive(RearRightWheelCollider.get(), rear);
  // DecidePedals sets the pedals without looking at `reversing`, so the brake has to be let go
  // here or it would work against backing off.
  const float brake = reversing ? 0.0f : brakeTorque * brakeInput;
  for (engine::WheelCollider* wheel : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                                       RearLeftWheelCollider.get(), RearRightWheelCollider.get()})
    if (wheel) wheel->brakeTorque = brake;
}

void TavikSmartAICar::Navigate() {
  TavikWaypointsContainer* container = waypointsContainer.get();
  if (!container || container->count() == 0) {
    // Said once: the car stands where it is without a loop to follow.
    if (!warnedNoWaypoints_)
      engine::Debug::LogWarning(container ? "Waypoints Container Doesn't Have Any Waypoints!"
                                          : "Waypoints Container Couldn't Found!");
    warnedNoWaypoints_ = true;
    return;
  }
  Vector3 d;
  engine::NavMeshAgent* agent = navigator.get();
  if (agent && playerMain) {
    agent->SetDestination(playerMain->position());
    // In the car's own axes x tells how far to steer to the side and z how much lies ahead.
    d = transform().InverseTransformDirection(agent->desiredVelocity());
  }
  DecidePedals(d);
  CountWaypoints();
}

void TavikSmartAICar::DecidePedals(Vector3 d) {
  float s;
  // Backwards, the wheels must point away from the target for the nose to swing towards it, so d.x
  // changes sign: with d.x 0.4 and ray steering −0.3 the result is 0.1 forwards and −0.7 in
  // reverse.
  if (reversing) s = newInputSteer - d.x;
  else if (ignoreWaypointNow) s = newInputSteer;
  else s = d.x + newInputSteer;
  steerInput = Clamp(s, -1.0f, 1.0f);

  if (inBrakeZone) {
    // The excess as a share of the zone's speed: 90 in a zone of 60 gives 0.5, hence half brake
    // and at most half throttle. A zone speed of 0 would divide by zero, so there any movement
    // counts as full excess.
    const float over = maximumSpeedInBrakeZone > 0 ? (speed - maximumSpeedInBrakeZone) / maximumSpeedInBrakeZone
                                                   : (speed > 0 ? 1.0f : 0.0f);
    brakeInput = speed < 5 ? 0.0f : Lerp(0, 1, over);
    // A nearly standing car asks for at least half throttle, so it does not come to rest before
    // the zone ends.
    const float low = speed < 5 ? 0.5f : 0.0f;
    // Within a zone the throttle never goes beyond what the zone's speed allows (nothing at all when finished).
    motorInput = std::min(std::max(std::fabs(d.z), low), Lerp(1, 0, over));
  } else {
    // Outside a zone the car brakes for its own steering: a steerInput of 0.4 at speed 60 brakes
    // by 0.4.
    brakeInput = speed < kFreeSpeed ? 0.0f : Lerp(0, 1, std::fabs(steerInput));
    // With d.x 0.3 and d.z 0.9 the throttle is 0.6, and ray steering of 0.4 lowers it to 0.4.
    // Strong ray steering can push it below zero; Engine clamps that away.
    motorInput = Clamp(std::fabs(d.z) - std::fabs(d.x), 0.5f, 1.0f) - std::fabs(newInputSteer) * 0.5f;
  }
}

void TavikSmartAICar::CountWaypoints() {
  TavikWaypointsContainer* container = waypointsContainer.get();
  if (!container || container->count() == 0) return;
  Vector3 next = container->Point(currentWaypoint);
  const Vector3 at = transform().position();
  // Height is ignored, so a car in mid-jump still passes the waypoint below it.
  next.y = at.y;
  if (Vector3::Distance(next, at) >= static_cast<float>(nextWaypointPassRadius)) return;
  ++currentWaypoint;
  ++totalWaypointPassed;
  // In a loop of 12, passing index 11 returns to 0 and adds a lap. totalWaypointPassed does not
  // wrap, which lets StepRecovery compare it across laps.
  if (currentWaypoint >= container->count()) {
    currentWaypoint = 0;
    ++lap;
  }
}

// Obstacles on the right steer left and the other way round, harder the nearer they are: a tight
// right hit at a quarter of the ray gives −0.75. A negative distance means a miss. The sum may go
// beyond 1, which DecidePedals clamps, and equal hits on both sides cancel out.
float TavikSmartAICar::RaySteer(const RayHits& h) const {
  auto part = [](float hit, float length, float full) {
    return hit < 0 ? 0.0f : Lerp(full, 0, hit / length);
  };
  const float wide = static_cast<float>(wideRayLength), tight = static_cast<float>(tightRayLength),
              side = static_cast<float>(sideRayLength);
  return part(h.wideRight, wide, -0.5f) + part(h.wideLeft, wide, 0.5f) + part(h.tightRight, tight, -1.0f) +
         part(h.tightLeft, tight, 1.0f) + part(h.sideRight, side, -1.0f) + part(h.sideLeft, side, 1.0f);
}

bool TavikSmartAICar::AnotherCarWithin(float metres) const {
  // Shared by all the cars, so two calls must not run at the same time.
  static std::vector<engine::Rigidbody*> cars;  // reused from step to step
  engine::Physics::RigidbodiesOnLayer(gameObject().layer(), cars);
  const Vector3 at = transform().position();
  for (const engine::Rigidbody* rb : cars)
    if (rb != rigid.get() && (rb->position() - at).sqrMagnitude() < metres * metres) return true;
  return false;
}

// The shortcut applies only when the mask is exactly this car's layer; with other layers in it,
// the distance to cars says nothing about what the rays may hit. The 5 added to the longest ray
// allows for AnotherCarWithin measuring to a body's position, not its surface.
void TavikSmartAICar::CastRays() {
  // The rays only see cars: with none in reach they would all miss.
  if (obstacleLayers == (1 << gameObject().layer()) &&
      !AnotherCarWithin(static_cast<float>(std::max({wideRayLength, tightRayLength, sideRayLength})) + 5.0f)) {
    // Cleared here too, or the steering from the last car met would go on after it is out of
    // reach.
    raycasting = false;
    newInputSteer = 0;
    ignoreWaypointNow = false;
    return;
  }
  Vector3 origin = transform().position();
  // Casts at the height of the front left wheel rather than of the car's origin.
  if (engine::WheelCollider* fl = FrontLeftWheelCollider.get()) origin.y = fl->transform().position().y;
  const Vector3 up = transform().up(), forward = transform().forward();
  // The six rays share one search of the world; each counts the nearest collider of another car.
  constexpr float kDegrees[6] = {25, -25, 7, -7, 90, -90};
  const float lengths[6] = {static_cast<float>(wideRayLength),  static_cast<float>(wideRayLength),
                            static_cast<float>(tightRayLength), static_cast<float>(tightRayLength),
                            static_cast<float>(sideRayLength),  static_cast<float>(sideRayLength)};
  Vector3 dirs[6];
  // The order of kDegrees is shared with `lengths` and with the fields of h filled below; change
  // all three together.
  for (int i = 0; i < 6; ++i) dirs[i] = Quaternion::AngleAxis(kDegrees[i], up) * forward;
  float d[6];
  engine::Physics::RaycastFan(origin, dirs, lengths, obstacleLayers, engine::QueryTriggerInteraction::Ignore,
                              transform().root(), d);
  RayHits h;
  h.wideRight = d[0];
  h.wideLeft = d[1];
  h.tightRight = d[2];
  h.tightLeft = d[3];
  h.sideRight = d[4];
  h.sideLeft = d[5];
  raycasting = h.wideRight >= 0 || h.wideLeft >= 0 || h.tightRight >= 0 || h.tightLeft >= 0 || h.sideRight >= 0 ||
               h.sideLeft >= 0;
  if (raycasting) {
    newInputSteer = RaySteer(h);
    // A wide ray alone reaches 0.5 at most and so never overrides the waypoint; a tight or side
    // ray does once its hit is nearer than half its length.
    ignoreWaypointNow = std::fabs(newInputSteer) > 0.5f;
  } else {
    newInputSteer = 0;
    ignoreWaypointNow = false;
  }
}

void TavikSmartAICar::StepRecovery(float dt, float localForwardVelocity) {
  if (speed <= kStuckSpeed && localForwardVelocity < 1) {
    // The count at the start of the stuck spell shows later whether any waypoint was passed in the
    // meantime.
    if (resetTime == 0) waypointsWhenStuck_ = totalWaypointPassed;
    // Between the two speed limits the timer pauses instead of restarting; it takes kFreeSpeed,
    // giving up or being put back to clear it.
    resetTime += dt;
  }
  if (resetTime >= kStuckReverse) reversing = true;
  if (resetTime >= kStuckGiveUp || speed >= kFreeSpeed) {
    // Backing off did not get it going again (wedged against a rail or another car): like a player after a fall,
    // it is put back on its loop, where it was, and no further.
    const bool wedged = resetTime >= kStuckGiveUp && totalWaypointPassed == waypointsWhenStuck_;
    // Cleared before PutBackOnLoop, which can refuse when another car is in the way; the car then
    // begins a new round of waiting and reversing.
    reversing = false;
    resetTime = 0;
    if (wedged) PutBackOnLoop();
  }
}

void TavikSmartAICar::UprightIfRolledOver() {
  if (speed > 5) return;  // a car still moving is left to roll on (and the angles cost more than the speed)
  const Vector3 e = transform().localEulerAngles();
  float roll = std::fmod(e.z, 360.0f);
  // Brings the roll into 0 to 360: −100 becomes 260 and is righted, while 350 is only a lean of 10
  // degrees and is left.
  if (roll < 0) roll += 360.0f;
  if (roll > 60 && roll < 300 && speed <= 5) transform().localEulerAngles({e.x, e.y, 0});
}

void TavikSmartAICar::AntiRoll(engine::WheelCollider* left, engine::WheelCollider* right) {
  engine::Rigidbody* rb = rigid.get();
  if (!rb || !left || !right) return;
  auto travel = [](engine::WheelCollider* w, bool& grounded) {
    engine::WheelHit hit;
    grounded = w->GetGroundHit(hit);
    if (!grounded || w->suspensionDistance <= 0) return 1.0f;
    // Gives 0 for a fully pressed spring and 1 for a fully stretched one: a contact 0.4 below,
    // with radius 0.3 and suspension 0.2, gives 0.5. A wheel in the air counts as stretched.
    return (-w->transform().InverseTransformPoint(hit.point).y - w->radius) / w->suspensionDistance;
  };
  bool gl = false, gr = false;
  const float force = (travel(left, gl) - travel(right, gr)) * antiRoll;
  // The more compressed side is pushed up and the other pulled down. With travel 0.3 left, 0.7
  // right and antiRoll 5000, force is −2000: the left gets 2000 upwards, the right 2000 downwards.
  // A wheel off the ground gets no force.
  if (gl) rb->AddForceAtPosition(left->transform().up() * -force, left->transform().position());
  if (gr) rb->AddForceAtPosition(right->transform().up() * force, right->transform().position());
}

bool TavikSmartAICar::PutBackOnLoop() {
  TavikWaypointsContainer* loop = waypointsContainer.get();
  if (!loop || loop->count() == 0) return false;
  // The car returns to the waypoint before the one it is heading for, so it gains nothing. At
  // currentWaypoint 0 this relies on Point accepting −1.
  const Vector3 from = loop->Point(currentWaypoint - 1), to = loop->Point(currentWaypoint);
  // Never onto another car (the player's or an opponent's): it waits for the spot to clear.
  for (engine::Rigidbody* other : engine::Objects::FindObjectsOfType<engine::Rigidbody>())
    if (other != rigid.get() && other->gameObject().layer() == gameObject().layer() &&
        Vector3::Distance(other->position(), from) < 6.0f)
      return false;
  Vector3 ahead = to - from;
  // Flattened so that the car is set down level even where the loop climbs.
  ahead.y = 0;
  transform().position(from + Vector3{0, 1, 0});
  if (ahead.sqrMagnitude() > 1e-4f) transform().rotation(Quaternion::LookRotation(ahead.normalized()));
  if (engine::Rigidbody* rb = rigid.get()) {
    // Otherwise the car would leave the new spot with the motion it had before the move.
    rb->velocity(Vector3::zero());
    rb->angularVelocity(Vector3::zero());
  }
  resetTime = 0;
  reversing = false;
  return true;
}

// ---- every frame --------------------------------------------------------------------------------------------------
void TavikSmartAICar::Update() {
  const float dt = engine::Time::deltaTime();
  // The wheel meshes only show where the wheels are: headless, where nothing draws them, they are left alone.
  if (const engine::RenderWorld* world = engine::RenderWorld::Find(); world && world->drawn) {
    PlaceWheel(FrontLeftWheelCollider.get(), FrontLeftWheelTransform.get(), spin_[0], true, dt);
    PlaceWheel(FrontRightWheelCollider.get(), FrontRightWheelTransform.get(), spin_[1], true, dt);
    PlaceWheel(RearLeftWheelCollider.get(), RearLeftWheelTransform.get(), spin_[2], false, dt);
    PlaceWheel(RearRightWheelCollider.get(), RearRightWheelTransform.get(), spin_[3], false, dt);
  }

  engine::Rigidbody* rb = rigid.get();
  const float bodySpeed = rb ? rb->velocity().magnitude() : 0.0f;
  if (engine::AudioSource* skid = skidAudio.get(); skid && skidClip) {
    engine::WheelHit fr, rr;
    const bool hasFr = FrontRightWheelCollider && FrontRightWheelCollider->GetGroundHit(fr);
    const bool hasRr = RearRightWheelCollider && RearRightWheelCollider->GetGroundHit(rr);
    // Only the right-hand wheels are heard. Front slip of 0.4 sideways and 0.2 forward with 0.6
    // forward at the rear gives a volume of 0.4 + 0.2 = 0.6; without slip the sound fades by 1 per
    // second.
    const bool slips = (hasFr && (std::fabs(fr.sidewaysSlip) > 0.25f || std::fabs(fr.forwardSlip) > 0.5f)) ||
                       (hasRr && std::fabs(rr.forwardSlip) > 0.5f);
    if (slips && bodySpeed > 1)
      skid->volume = std::fabs(fr.sidewaysSlip) + (std::fabs(fr.forwardSlip) + std::fabs(rr.forwardSlip)) * 0.25f;
    else
      skid->volume = std::max(0.0f, skid->volume - dt);
  }

  ShiftGears();

  if (engine::GameObject* body = chassis.get()) {
    const Vector3 spin = rb ? transform().InverseTransformDirection(rb->angularVelocity()) : Vector3{};
    float slip = 0;
    engine::WheelHit hit;
    if (RearLeftWheelCollider && RearLeftWheelCollider->GetGroundHit(hit)) slip = hit.sidewaysSlip;
    // Both leans are eased and kept within 3 degrees: this one follows the pitching rate, the next
    // the yaw rate plus the rear left wheel's sideways slip.
    verticalLean = Clamp(Lerp(verticalLean, spin.x * 4.0f, dt * 5.0f), -3.0f, 3.0f);
    horizontalLean = Clamp(Lerp(horizontalLean, spin.y * 2.0f + slip * 6.0f, dt * 5.0f), -3.0f, 3.0f);
    body->transform().localRotation(Quaternion::Euler(verticalLean, 0, horizontalLean));
    ApplyCenterOfMass();
  }

  if (wheelSmoke) {
    for (size_t i = 0; i < wheelParticles.size() && i < allWheelColliders.size(); ++i) {
      engine::ParticleSystem* ps = wheelParticles[i].get();
      engine::WheelCollider* w = allWheelColliders[i].get();
      if (!ps || !w) continue;
      engine::WheelHit hit;
      const bool slips = w->GetGroundHit(hit) && (std::fabs(hit.sidewaysSlip) > 0.25f || std::fabs(hit.forwardSlip) > 0.5f);
      ps->enableEmission = slips && speed > 1;
    }
  }

  // The agent moves its own object, so it is brought back to the car each frame and goes on
  // planning from there.
  if (engine::GameObject* nav = navigatorObject.get()) nav->transform().localPosition({0, 0, 0});
}

void TavikSmartAICar::PlaceWheel(engine::WheelCollider* wheel, engine::Transform* mesh, float& spin, bool front,
                                 float dt) {
  if (!wheel || !mesh) return;
  const Vector3 up = transform().up();
  engine::WheelHit hit;
  Vector3 at;
  // Off the ground the wheel is drawn hanging at the full length of its suspension.
  if (wheel->GetGroundHit(hit)) at = hit.point + up * wheel->radius;
  else at = wheel->transform().TransformPoint(wheel->center) - up * wheel->suspensionDistance;
  mesh->position(at);
  // Turns per minute times 6 are degrees per second: 100 rpm over 0.02 s add 12 degrees.
  spin = std::fmod(spin + wheel->rpm() * 6.0f * dt, 360.0f);
  const float steer = front ? wheel->steerAngle : 0.0f;
  // Steering is applied before the spin, so the wheel rolls about its steered axle.
  mesh->rotation(transform().rotation() * Quaternion::Euler(0, steer, 0) * Quaternion::Euler(spin, 0, 0));
}

void TavikSmartAICar::ShiftGears() {
  if (changingGear || gearSpeed.empty()) return;
  // The smaller of totalGears and the list's length sets the top gear, which keeps the index into
  // gearSpeed in range.
  const int top = std::min(totalGears, static_cast<int>(gearSpeed.size())) - 1;
  int to = currentGear;
  engine::WheelCollider* fl = FrontLeftWheelCollider.get();
  const bool spinsBack = fl && fl->rpm() < 0;
  // The gap between the limits stops the gears from hunting: with a gearSpeed of 40 for gear 0, it
  // shifts up at 44 and back down only below 36.
  if (currentGear < top && speed >= gearSpeed[static_cast<size_t>(currentGear)] * 1.1f && !spinsBack)
    to = currentGear + 1;
  else if (currentGear > 0 && speed < gearSpeed[static_cast<size_t>(currentGear - 1)] * 0.9f)
    to = currentGear - 1;
  if (to == currentGear) return;
  changingGear = true;
  // currentGear changes only when the delay is over; until then changingGear blocks further
  // shifts.
  Invoke("ChangeGear", kGearChangeSeconds, [this, to] {
    changingGear = false;
    currentGear = to;
  });
}

// ---- contacts -----------------------------------------------------------------------------------------------------
void TavikSmartAICar::OnTriggerEnter(engine::Collider& other) {
  TavikBrakeZone* zone = other.GetComponent<TavikBrakeZone>();
  if (!zone) return;
  inBrakeZone = true;
  // Compared with `speed`, so it is in the same tripled scale. Entering a second zone replaces the
  // first one's limit.
  maximumSpeedInBrakeZone = zone->targetSpeed;
}

void TavikSmartAICar::OnTriggerExit(engine::Collider& other) {
  if (!other.GetComponent<TavikBrakeZone>()) return;
  inBrakeZone = false;
  maximumSpeedInBrakeZone = 0;
}

void TavikSmartAICar::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.relativeVelocity.magnitude() <= 5 || crashClips.empty()) return;
  static const int wheelLayer = engine::LayerMask::NameToLayer("Wheel");
  // One contact on a wheel silences the whole collision, so landings on the wheels make no crash
  // sound.
  for (const engine::ContactPoint& c : collision.contacts)
    if (engine::Collider* own = c.thisCollider.get(); own && own->gameObject().layer() == wheelLayer) return;
  const auto& clip = crashClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(crashClips.size())))];
  // A new source for each crash lets quick hits overlap; crashAudio points to the latest.
  engine::AudioSource* source = MakeSound("crashSound", clip, 1, false);
  crashAudio = source;
  // The source goes once its clip has played.
  engine::Destroy(&source->gameObject(), clip ? clip->length() + 0.1f : 0.0f);
}

}  // namespace game
