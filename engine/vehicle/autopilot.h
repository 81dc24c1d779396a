// Vaulter engine — Autopilot: a fair driver that takes a car through a list of targets.
//
// It drives only through CarController::SetInputs — throttle, brake, steering, handbrake — the inputs a player has;
// it never touches the car's body. It steers by pure pursuit on the line through the targets, and picks its speed
// from the turns ahead (and from per-target speeds, where a jump wants a run-up or a beam wants care), braking in
// time like a driver who can see the next gates. A target counts as reached when the car comes within
// `reachRadius` of it or passes it close by. Once stuck against something, it backs off and tries again.
//
// `vaulter --autoplay` enables the scene's Autopilot; `vaulter --headless ... --autoplay` runs it to the end with
// RunAutoplay and prints one JSON line:
//   {"targetsReached":9,"targets":9,"distance":812.4,"simulatedSeconds":61.3,"ratio":412.0}
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

class CarController;

class Autopilot : public Component {
 public:
  /// The car driven; empty: the CarController on this object, else the scene's car whose canControl is set.
  Ref<CarController> car;
  /// Targets in order. When empty, the children of `route` in order.
  std::vector<Ref<Transform>> targets;
  Ref<Transform> route;
  /// km/h to drive the leg that ends at target i (a run-up, a beam); 0 (or no entry) lets the turns decide.
  std::vector<float> speeds;
  float cruiseSpeed = 80.0f;     // km/h on straights
  float minCornerSpeed = 25.0f;  // km/h
  float reachRadius = 5.0f;      // metres
  float cornerGrip = 6.0f;       // m/s² of sideways pull it plans corners with
  float brakeDecel = 6.0f;       // m/s² it plans its braking with
  bool loop = false;             // start again after the last target
  int startTarget = 0;           // the first target to drive to (the ones before it are left out)

  /// Takes over `c` (nullptr: as described for `car`) with `route` (empty: the fields above). Enabling the component
  /// engages it by itself when `targets` or `route` is set.
  void Engage(CarController* c = nullptr, std::vector<Transform*> route = {});
  /// Hands the car back to the player's devices.
  void Release();

  int targetsReached() const { return reached_; }
  int targetCount() const { return static_cast<int>(path_.size()); }
  int nextTarget() const { return current_; }
  bool finished() const { return finished_; }
  bool engaged() const { return engaged_; }
  /// Metres driven and seconds of game time since Engage.
  float distance() const { return distance_; }
  float drivingSeconds() const { return seconds_; }
  /// The speed it wants now, km/h (for displays and tests).
  float targetSpeed() const { return targetSpeed_ * 3.6f; }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Vector3 PointOnPath(float ahead, const Vector3& from) const;
  float PlannedSpeed(const Vector3& pos) const;
  void RefreshPoints();
  std::vector<Ref<Transform>> path_;
  std::vector<Vector3> points_;  // where the targets are (refreshed twice a second: they may move)
  std::vector<float> corners_;   // the speed each target's turn allows, m/s (huge on a straight)
  int refresh_ = 0;
  Vector3 start_;
  struct CornerInputs {  // what the turns were worked out from, besides the targets
    Vector3 start;
    float grip = -1, minSpeed = -1;
    bool operator==(const CornerInputs&) const = default;
  };
  CornerInputs cornerInputs_;
  int current_ = 0, reached_ = 0;
  bool engaged_ = false, finished_ = false;
  float distance_ = 0, seconds_ = 0, targetSpeed_ = 0;
  float stuckTime_ = 0, reverseTime_ = 0;
  float wheelbase_ = 2.6f;
};

/// Finds the scene's Autopilot (also on an inactive object or disabled), switches it on and engages it; nullptr when
/// the scene has none. What `--autoplay` in a window calls once the scene is loaded.
Autopilot* EngageSceneAutopilot();

/// What a headless autoplay run did.
struct AutoplayResult {
  int targetsReached = 0;
  int targets = 0;
  double distance = 0;          // metres
  double simulatedSeconds = 0;  // game time the autopilot drove
  double wallSeconds = 0;
  double ratio = 0;             // simulated seconds per wall second
  bool completed = false;       // every target reached
  /// {"targetsReached":..,"targets":..,"distance":..,"simulatedSeconds":..,"ratio":..}
  std::string Json() const;
};

/// Runs the current scene (loading it first if a load is pending) with its Autopilot enabled until every target
/// is reached or `maxSeconds` of game time have passed, in frames of `frameSeconds`. A scene without an Autopilot
/// yields targets 0.
AutoplayResult RunAutoplay(Runtime& runtime, double maxSeconds = 300.0, double frameSeconds = 0.04);
/// RunAutoplay, then prints Json() as one line to `out`. Returns 0 when every target was reached, else 1
/// (the app's exit code for `vaulter --headless --scene TestTrack --autoplay`).
int RunAutoplayHeadless(Runtime& runtime, std::ostream& out, double maxSeconds = 300.0);

}  // namespace engine
