#include "engine/vehicle/autopilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/vehicle/car_controller.h"

namespace engine {

REFLECT(Autopilot, car, targets, route, speeds, cruiseSpeed, minCornerSpeed, reachRadius, cornerGrip, brakeDecel, loop,
        startTarget);

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void Autopilot::OnEnable() {
  // Enabled with a route of its own (the scene's autopilot): take the wheel. Without one it waits for Engage.
  if (!engaged_ && (!targets.empty() || route)) Engage();
}

void Autopilot::OnDisable() { Release(); }

void Autopilot::Engage(CarController* c, std::vector<Transform*> route_) {
  if (!c) c = car.get();
  if (!c) c = GetComponent<CarController>();
  if (!c)
    for (CarController* k : Objects::FindObjectsOfType<CarController>())
      if (k->canControl) {
        c = k;
        break;
      }
  car = Ref<CarController>(c);
  path_.clear();
  if (!route_.empty()) {
    for (Transform* t : route_) path_.emplace_back(t);
  } else if (!targets.empty()) {
    path_ = targets;
  } else if (Transform* r = route.get()) {
    for (Transform* t : r->children()) path_.emplace_back(t);
  }
  current_ = std::clamp(startTarget, 0, std::max(0, static_cast<int>(path_.size()) - 1));
  reached_ = 0;
  finished_ = path_.empty();
  distance_ = seconds_ = 0;
  stuckTime_ = reverseTime_ = 0;
  engaged_ = c != nullptr;
  if (!c) return;
  start_ = c->transform().position();
  RefreshPoints();
  c->externalInput = true;
  c->SetInputs(0, 0, 0, 0);
  // The pursuit geometry wants the wheelbase: the spread of the wheels along the car.
  float lo = 1e9f, hi = -1e9f;
  for (const CarWheel& w : c->wheels)
    if (WheelCollider* wc = w.collider.get()) {
      float z = c->transform().InverseTransformPoint(wc->transform().position()).z;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
  if (hi > lo) wheelbase_ = hi - lo;
}

void Autopilot::RefreshPoints() {
  refresh_ = 25;
  bool moved = points_.size() != path_.size();
  points_.resize(path_.size());
  for (size_t i = 0; i < path_.size(); ++i)
    if (Transform* t = path_[i].get()) {
      const Vector3 p = t->position();
      moved = moved || !(p == points_[i]);
      points_[i] = p;
    }
  // Targets seldom move (a whole race's worth of them is looked at): the turns stay as they were when none did.
  const CornerInputs inputs{start_, cornerGrip, minCornerSpeed};
  if (!moved && corners_.size() == points_.size() && inputs == cornerInputs_) return;
  cornerInputs_ = inputs;
  // The turn at each target: a circle fitted to the shorter of the two legs that meet there.
  corners_.assign(points_.size(), 1e9f);
  for (size_t k = 0; k + 1 < points_.size(); ++k) {
    Vector3 in = Flat(points_[k] - (k > 0 ? points_[k - 1] : start_));
    Vector3 out = Flat(points_[k + 1] - points_[k]);
    float angle = Vector3::Angle(in, out) * Mathf::Deg2Rad;
    if (angle < 0.05f) continue;
    float leg = std::min(in.magnitude(), out.magnitude());
    float radius = leg / (2.0f * std::tan(std::min(angle, 2.8f) / 2.0f));
    corners_[k] = std::max(std::sqrt(cornerGrip * radius), minCornerSpeed / 3.6f);
  }
}

void Autopilot::Release() {
  if (CarController* c = car.get(); c && engaged_) {
    c->SetInputs(0, 0, 0, 0);
    c->externalInput = false;
  }
  engaged_ = false;
}

Vector3 Autopilot::PointOnPath(float ahead, const Vector3& from) const {
  // From the car's place along the current leg, `ahead` metres further along the line through the targets.
  Vector3 a = current_ > 0 ? points_[static_cast<size_t>(current_ - 1)] : start_;
  Vector3 b = points_[static_cast<size_t>(current_)];
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  float t = len2 > 1e-6f ? Mathf::Clamp01(Vector3::Dot(from - a, ab) / len2) : 1.0f;
  Vector3 p = a + ab * t;
  size_t next = static_cast<size_t>(current_);
  while (true) {
    Vector3 q = points_[next];
    float d = Vector3::Distance(p, q);
    if (d >= ahead) return p + (q - p) * (ahead / std::max(d, 1e-6f));
    ahead -= d;
    p = q;
    if (next + 1 >= path_.size()) return q + (q - a).normalized() * ahead;  // past the last target: straight on
    ++next;
  }
}

float Autopilot::PlannedSpeed(const Vector3& pos) const {
  // The slowest of what is coming, each braked down to from here. A target's own speed holds over the leg that leads
  // to it (a beam is crossed carefully from end to end); a turn's speed holds over both legs that meet at its target,
  // the whole corner, so the car does not speed up between the targets of a long bend.
  auto cornerSpeed = [this](size_t k) { return k < corners_.size() ? corners_[k] : 1e9f; };
  float v = cruiseSpeed / 3.6f;
  if (current_ > 0) v = std::min(v, cornerSpeed(static_cast<size_t>(current_ - 1)));  // still in that corner
  float legStart = 0;  // distance from here to the start of leg k
  Vector3 prev = pos;
  for (size_t k = static_cast<size_t>(current_); k < points_.size() && legStart < 250.0f; ++k) {
    // Nothing farther can be slower than braking from standstill over the distance to it: once that alone is no
    // slower than the speed found, the rest of the look-ahead changes nothing (each term only grows with distance).
    if (brakeDecel > 0 && std::sqrt(2.0f * brakeDecel * legStart) >= v) break;
    float limit = cornerSpeed(k);
    if (k < speeds.size() && speeds[k] > 0) limit = std::min(limit, speeds[k] / 3.6f);
    if (limit < 1e8f) v = std::min(v, std::sqrt(limit * limit + 2.0f * brakeDecel * legStart));
    legStart += Vector3::Distance(prev, points_[k]);
    prev = points_[k];
  }
  return v;
}

void Autopilot::FixedUpdate() {
  CarController* c = car.get();
  if (!engaged_ || !c) return;
  Rigidbody* rb = c->rigidbody();
  if (!rb) return;
  const float dt = Time::fixedDeltaTime();
  const Transform& t = c->transform();
  const Vector3 pos = t.position();
  const Vector3 vel = rb->velocity();
  const float speed = vel.magnitude();
  if (finished_) {
    c->SetInputs(0, speed > 0.5f ? 1.0f : 0.0f, 0, 0);
    return;
  }
  distance_ += speed * dt;
  seconds_ += dt;

  if (--refresh_ <= 0) RefreshPoints();
  // Targets reached: close by, or passed close by.
  while (current_ < static_cast<int>(path_.size())) {
    if (!path_[static_cast<size_t>(current_)]) {
      ++current_;  // a target that went away does not count, and does not block the rest
      continue;
    }
    Vector3 p = points_[static_cast<size_t>(current_)];
    Vector3 from = current_ > 0 ? points_[static_cast<size_t>(current_ - 1)] : start_;
    Vector3 dir = (p - from).normalized();
    Vector3 rel = pos - p;
    bool close = rel.magnitude() < reachRadius;
    bool passed = Vector3::Dot(rel, dir) > 0 && Vector3::ProjectOnPlane(rel, dir).magnitude() < reachRadius * 1.5f;
    if (!close && !passed) break;
    ++reached_;
    ++current_;
  }
  if (current_ >= static_cast<int>(path_.size())) {
    if (loop && !path_.empty()) {
      current_ = 0;
    } else {
      finished_ = true;
      c->SetInputs(0, 1, 0, 0);
      return;
    }
  }

  // Steering: pure pursuit of a point on the line ahead, further ahead the faster it goes.
  float lookAhead = Mathf::Clamp(speed * 0.7f, 5.0f, 22.0f);
  Vector3 aim = PointOnPath(lookAhead, pos);
  Vector3 local = t.InverseTransformDirection(aim - pos);
  float ld2 = std::max(local.x * local.x + local.z * local.z, 1.0f);
  float wheelAngle = std::atan(2.0f * local.x * wheelbase_ / ld2) * Mathf::Rad2Deg;
  float lock = std::max(c->currentSteerAngle(), 1.0f);
  // A slide (the car going somewhere else than it points): steer into it and ease off, as a driver would.
  Vector3 up = t.up();
  Vector3 flatV = Vector3::ProjectOnPlane(vel, up);
  float slide = 0;
  if (flatV.magnitude() > 4.0f && Vector3::Dot(flatV, t.forward()) > 0)
    slide = Vector3::SignedAngle(Vector3::ProjectOnPlane(t.forward(), up), flatV, up);
  float steer = Mathf::Clamp((wheelAngle + 0.8f * slide) / lock, -1.0f, 1.0f);

  // Speed: what the turns and target speeds ahead allow, less while it is still steering hard.
  targetSpeed_ = PlannedSpeed(pos) * (1.0f - 0.3f * std::fabs(steer));
  float err = targetSpeed_ - c->forwardSpeed();
  float throttle = Mathf::Clamp01(err * 0.4f + 0.25f);
  float brake = err < -1.0f ? Mathf::Clamp01(-err * 0.25f) : 0.0f;
  if (brake > 0) throttle = 0;
  throttle *= Mathf::Clamp01(1.0f - (std::fabs(slide) - 6.0f) / 10.0f);

  if (!c->isGrounded()) {
    // Flying: hands off, so it lands straight.
    c->SetInputs(0, 0, 0, 0);
    return;
  }
  // Stuck against something: back off for a moment with the wheel turned the other way.
  if (reverseTime_ > 0) {
    reverseTime_ -= dt;
    c->SetInputs(0, 1, -steer, 0);
    return;
  }
  if (throttle > 0.5f && speed < 1.0f) stuckTime_ += dt;
  else stuckTime_ = 0;
  if (stuckTime_ > 2.5f) {
    stuckTime_ = 0;
    reverseTime_ = 1.5f;
  }
  c->SetInputs(throttle, brake, steer, 0);
}

Autopilot* EngageSceneAutopilot() {
  for (GameObject* g : Objects::All()) {
    if (g->destroyRequested()) continue;
    if (Autopilot* a = g->GetComponent<Autopilot>()) {
      for (Transform* t = &g->transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) t->gameObject().SetActive(true);
      if (!a->enabled()) a->enabled(true);  // OnEnable engages it
      if (!a->engaged()) a->Engage();
      return a;
    }
  }
  return nullptr;
}

std::string AutoplayResult::Json() const {
  auto round = [](double v, double unit) { return std::round(v / unit) * unit; };
  engine::Json j;
  j["targetsReached"] = targetsReached;
  j["targets"] = targets;
  j["distance"] = round(distance, 0.1);
  j["simulatedSeconds"] = round(simulatedSeconds, 0.01);
  j["ratio"] = round(ratio, 0.1);
  return j.dump();
}

AutoplayResult RunAutoplay(Runtime& runtime, double maxSeconds, double frameSeconds) {
  AutoplayResult r;
  if (frameSeconds <= 0) frameSeconds = 0.04;
  // A scene requested just before takes effect at the end of the next frame.
  Autopilot* ap = nullptr;
  for (int i = 0; i < 3 && !ap; ++i) {
    ap = EngageSceneAutopilot();
    if (!ap) runtime.RunFrame(0.0);
  }
  if (!ap) return r;
  Ref<Autopilot> ref(ap);
  auto wall0 = std::chrono::steady_clock::now();
  double simulated = 0;
  while (simulated < maxSeconds && !runtime.quitRequested()) {
    runtime.RunFrame(frameSeconds);
    simulated += frameSeconds * Time::timeScale();
    Autopilot* a = ref.get();
    if (!a || a->finished()) break;
  }
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  if (Autopilot* a = ref.get()) {
    r.targetsReached = a->targetsReached();
    r.targets = a->targetCount();
    r.distance = a->distance();
    r.simulatedSeconds = a->drivingSeconds();
    r.completed = a->targetCount() > 0 && a->targetsReached() >= a->targetCount();
  }
  r.ratio = r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0;
  return r;
}

int RunAutoplayHeadless(Runtime& runtime, std::ostream& out, double maxSeconds) {
  AutoplayResult r = RunAutoplay(runtime, maxSeconds);
  out << r.Json() << std::endl;
  return r.completed ? 0 : 1;
}

}  // namespace engine
