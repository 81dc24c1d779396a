// Vaulter — TavikSmartAICar: an opponent car driving itself on its own four wheel colliders.
//
// Every physics step: the engine (torque through the gears, brakes, steering narrowing with speed), the way
// towards `playerMain` asked from the navigation mesh, a fan of six rays that steers it round other cars, brake
// zones, waypoints counted into laps, backing off when stuck for 4 s and standing itself up when rolled over, and
// anti-roll bars. Every frame: the wheels shown where they touch (where something draws them), the body leaning, engine and skid sounds, tyre
// smoke and the gears. Its top speed grows 10 % per rank point of the player, never above 200 — the only catch-up
// the opponents get.
//
// "speed" is the car's speed in the opponents' own scale: metres per second × 3.
//
// Sections: wheels · driving settings · state · sounds and smoke · race · operations
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/core/prefab.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "game/ai/tavik_waypoints_container.h"
#include "game/ai/torque_curve.h"

namespace engine {
class AudioSource;
}

namespace game {

enum class WheelType : int { FWD = 0, RWD = 1, AWD = 2 };

class TavikSmartAICar : public engine::Component {
 public:
  // ---- wheels ----
  engine::Ref<engine::Rigidbody> rigid;
  engine::Ref<engine::Transform> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
      RearRightWheelTransform;
  engine::Ref<engine::WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
      RearRightWheelCollider;
  std::vector<engine::Ref<engine::WheelCollider>> allWheelColliders;
  float antiRoll = 10000;

  // ---- where it goes ----
  engine::Ref<TavikWaypointsContainer> waypointsContainer;
  int currentWaypoint = 0;
  int obstacleLayers = 1 << 9;  // the cars' layer
  int wideRayLength = 20, tightRayLength = 20, sideRayLength = 3;
  float newInputSteer = 0;
  bool raycasting = false;
  float resetTime = 0;
  engine::Ref<engine::Transform> COM;
  bool reversing = false;
  float steerInput = 0, motorInput = 0, brakeInput = 0;
  float maximumSpeedInBrakeZone = 0;
  bool inBrakeZone = false;
  int lap = 0;
  int totalWaypointPassed = 0;
  int nextWaypointPassRadius = 20;
  bool ignoreWaypointNow = false;
  engine::Ref<engine::NavMeshAgent> navigator;
  engine::Ref<engine::GameObject> navigatorObject;

  // ---- driving settings ----
  WheelType _wheelTypeChoise = WheelType::RWD;
  std::vector<TorqueCurve> engineTorqueCurve;
  float engineTorque = 750;
  float brakeTorque = 1000;
  float minimumEngineRPM = 1000;
  float maximumEngineRPM = 6000;
  float maximumSpeed = 180;
  float speed = 0;
  float engineRPM = 0;
  float steerAngle = 20;
  float highSpeedSteerAngle = 10;
  float highSpeedSteerAngleAtSpeed = 80;
  float defsteerAngle = 0;
  int currentGear = 0;
  int totalGears = 6;
  bool changingGear = false;
  std::vector<float> gearSpeed;
  float acceleration = 0;
  float lastVelocity = 0;

  // ---- sounds and smoke ----
  engine::Ref<engine::AudioSource> engineAudio;
  std::shared_ptr<engine::AudioClip> engineClip;
  engine::Ref<engine::AudioSource> skidAudio;
  std::shared_ptr<engine::AudioClip> skidClip;
  engine::Ref<engine::AudioSource> crashAudio;
  std::vector<std::shared_ptr<engine::AudioClip>> crashClips;
  engine::PrefabRef wheelSmoke;
  std::vector<engine::Ref<engine::ParticleSystem>> wheelParticles;
  engine::Ref<engine::GameObject> chassis;
  float horizontalLean = 0, verticalLean = 0;

  // ---- race ----
  int currentLap = 1;
  float startTime = 0, endTime = 0;
  /// What the car drives towards (its RaceLineTarget, a few waypoints ahead).
  engine::Ref<engine::Transform> playerMain;

  // ---- operations ----
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  /// The top speed for a scene value and the player's rank: 10 % more per rank point, at most 200.
  static float RankedTopSpeed(float sceneTopSpeed, int rank);
  /// Steering correction of the ray fan from the hit distances (negative: missed) of the rays at +25°, −25°, +7°,
  /// −7°, +90° and −90° (positive: to the right).
  struct RayHits {
    float wideRight = -1, wideLeft = -1, tightRight = -1, tightLeft = -1, sideRight = -1, sideLeft = -1;
  };
  float RaySteer(const RayHits& hits) const;
  /// The brake and throttle the car wants for its desired direction `d` (its own frame, from the navigator).
  void DecidePedals(engine::Vector3 d);
  /// One step of the stuck timer: from 4 s stuck the car backs off; at 6 s it drives on, and if it passed no
  /// waypoint since it got stuck it is put back on its loop (PutBackOnLoop).
  void StepRecovery(float dt, float localForwardVelocity);
  /// Advances the waypoint (and the lap, past the last) when the current one is within the pass radius.
  void CountWaypoints();
  /// Puts the car upright (keeping pitch and heading) when it lies on its side or roof at low speed.
  void UprightIfRolledOver();
  /// Up or down a gear when the speed says so (the change takes 0.25 s without drive).
  void ShiftGears();
  float forwardVelocity() const;
  /// After a fall: stands the car still on the waypoint it last passed, facing the one it heads for. False (and
  /// nothing moved) while another car stands within 6 m of that spot.
  bool PutBackOnLoop();

 private:
  void Engine(float dt);
  void Navigate();
  void CastRays();
  bool AnotherCarWithin(float metres) const;
  void AntiRoll(engine::WheelCollider* left, engine::WheelCollider* right);
  void PlaceWheel(engine::WheelCollider* wheel, engine::Transform* mesh, float& spin, bool front, float dt);
  void ApplyCenterOfMass();
  engine::AudioSource* MakeSound(const char* name, const std::shared_ptr<engine::AudioClip>& clip, float volume,
                                 bool loop);
  float spin_[4] = {0, 0, 0, 0};
  bool warnedNoWaypoints_ = false;
  int waypointsWhenStuck_ = 0;
};

}  // namespace game
