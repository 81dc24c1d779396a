#include "game/track/level_autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/track/track_builder.h"
#include "game/track/track_wiring.h"

namespace game {

using engine::CarController;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

REFLECT(LevelAutopilot, spacing, cruiseSpeed, beamSpeed, platformSpeed);

namespace {

CarController* ControlledCar() {
  for (CarController* c : engine::Objects::FindObjectsOfType<CarController>())
    if (c->canControl && c->gameObject().activeInHierarchy()) return c;
  return nullptr;
}

// How far into the air ahead of a swinging bar the line already keeps to the clear side.
constexpr float kHazardReach = 16.0f;

}  // namespace

CarController* LevelAutopilot::car() const { return car_.get(); }

float LevelAutopilot::JumpSpeed(int segment) const {
  const TrackBuilder* tb = track_.get();
  return tb ? JumpSpeedKmh(tb->path(), segment) : 0.0f;
}

void LevelAutopilot::LayLine() {
  if (GameObject* old = line_.get()) engine::Destroy(old);
  targets_.clear();
  distances_.clear();
  speeds_.clear();
  const TrackBuilder& tb = *track_;
  const TrackPath& path = tb.path();
  const TrackData& data = *tb.data();
  GameObject* line = GameObject::Create("AutopilotLine");
  line_ = line;

  // Lap levels go round laps + 1 times: the car starts before the line, so the first crossing only starts lap one.
  // On a circuit the line goes round and round: a lap level laps + 1 times (the car starts before the line, so the
  // first crossing only starts lap one), a survival ring for as long as the clock can run.
  const bool laps = data.closed;
  lapLength_ = laps ? path.length() : 0;
  int rounds = 1;
  if (data.mission.kind == MissionKind::Laps) rounds = data.mission.laps + 1;
  else if (data.closed) rounds = std::max(2, static_cast<int>(std::ceil(data.mission.time * 35.0f / path.length())) + 1);
  const auto& segs = path.segments();

  // Speed limits along the road: the run-up and lip of every jump, and narrow beams.
  struct Zone {
    float from, to, kmh;
  };
  std::vector<Zone> zones;
  for (size_t i = 0; i < segs.size(); ++i) {
    const PlacedSegment& s = segs[i];
    if (float v = JumpSpeed(static_cast<int>(i)); v > 0)
      zones.push_back({s.startDistance - 45.0f, s.startDistance + s.length, v});
    if (s.def.type == SegmentType::Beam || (s.width < 6.5f && s.def.type != SegmentType::Gap))
      zones.push_back({s.startDistance - 12.0f, s.startDistance + s.length, beamSpeed});
  }
  for (const PlatformDef& p : data.platforms) {
    const PlacedSegment& gap = segs[static_cast<size_t>(p.place.segment)];
    zones.push_back({gap.startDistance - 40.0f, gap.startDistance + gap.length, platformSpeed});
  }
  auto limit = [&](float d) {
    float v = 0;
    for (const Zone& z : zones)
      if (d >= z.from && d <= z.to) v = v > 0 ? std::min(v, z.kmh) : z.kmh;
    return v;
  };
  auto offsetAt = [&](float d, float width) {
    for (const auto& h : tb.hazards()) {
      float k = std::fabs(d - h.distance);
      if (k < kHazardReach) {
        float w = k < kHazardReach * 0.5f ? 1.0f : 2.0f * (1.0f - k / kHazardReach);
        return h.clearSide * std::max(width * 0.5f - 2.2f, 0.0f) * w;
      }
    }
    return 0.0f;
  };

  // One round of targets; a circuit's later rounds go through the same ones again.
  const float total = path.length();
  float d = 0;
  int n = 0;
  while (d < total) {
    float local = d;
    RoadFrame f = path.FrameAtDistance(local);
    float step = spacing;
    // Tighter on curves and narrow road, looser on long straights.
    for (const PlacedSegment& s : segs)
      if (local >= s.startDistance && local <= s.startDistance + s.length) {
        if (s.def.type == SegmentType::Curve || s.def.type == SegmentType::Spiral) step = spacing * 0.75f;
        else if (s.def.type == SegmentType::Straight && s.def.rise == 0 && s.width > 8) step = spacing * 1.4f;
        if (s.def.type == SegmentType::Gap) {
          // No target in the air: the next one stands on the landing, a few metres in.
          d += (s.startDistance + s.length - local) + 4.0f;
          f = path.FrameAtDistance(d);
          step = spacing;
        }
        break;
      }
    Vector3 p = f.position + f.right * offsetAt(f.distance, f.width) + f.up * 0.4f;
    GameObject* t = GameObject::Create("T" + std::to_string(n++));
    t->transform().SetParent(&line->transform(), false);
    t->transform().position(tb.WorldPoint(p));
    targets_.emplace_back(&t->transform());
    distances_.push_back(d);
    speeds_.push_back(limit(f.distance));
    d += step;
  }
  // Every gate's target (where the checkpoint controller sends the arrow, and the car after a fall) is on the line
  // too, in its place: the line leads through each checkpoint target in turn.
  for (size_t g = 0; g < tb.gates().size(); ++g) {
    GameObject* gate = tb.gates()[g].get();
    engine::Component* cp = gate ? wiring::Find(*gate, "CheckPoint") : nullptr;
    GameObject* target = cp ? wiring::GetObject(*cp, "target") : nullptr;
    if (!target) continue;
    const float at = tb.gateDistances()[g];
    auto it = std::upper_bound(distances_.begin(), distances_.end(), at);
    const size_t k = static_cast<size_t>(it - distances_.begin());
    targets_.insert(targets_.begin() + static_cast<long>(k), engine::Ref<Transform>(&target->transform()));
    distances_.insert(distances_.begin() + static_cast<long>(k), at);
    speeds_.insert(speeds_.begin() + static_cast<long>(k), limit(at));
  }
  if (laps) {
    const size_t perRound = targets_.size();
    for (int r = 1; r < rounds; ++r)
      for (size_t i = 0; i < perRound; ++i) {
        targets_.push_back(targets_[i]);
        distances_.push_back(distances_[i] + static_cast<float>(r) * path.length());
        speeds_.push_back(speeds_[i]);
      }
    return;
  }
  // The last target sits at the very end, through the finish gate.
  RoadFrame end = path.FrameAtDistance(path.length());
  GameObject* t = GameObject::Create("End");
  t->transform().SetParent(&line->transform(), false);
  t->transform().position(tb.WorldPoint(end.position + end.up * 0.4f + end.forward * 6.0f));
  targets_.emplace_back(&t->transform());
  distances_.push_back(path.length() + 6.0f);
  speeds_.push_back(0);
}

float LevelAutopilot::DistanceOf(Vector3 world) const {
  const TrackBuilder& tb = *track_;
  Transform* root = tb.trackRoot();
  float local = tb.path().NearestDistance(root ? root->InverseTransformPoint(world) : world);
  if (lapLength_ <= 0) return local;
  // On a lap level the same place comes round every lap: take the lap nearest to where the driver was.
  float progress = 0;
  if (engine::Autopilot* a = driver_.get()) {
    size_t k = static_cast<size_t>(std::max(0, a->nextTarget()));
    if (!distances_.empty()) progress = distances_[std::min(k + joinedAt_, distances_.size() - 1)];
  }
  float best = local, bestGap = 1e30f;
  for (int r = 0; r * lapLength_ <= distances_.back(); ++r) {
    float cand = local + static_cast<float>(r) * lapLength_;
    float gap = std::fabs(cand - progress);
    if (gap < bestGap) {
      bestGap = gap;
      best = cand;
    }
  }
  return best;
}

void LevelAutopilot::JoinAt(float distance) {
  engine::Autopilot* a = driver_.get();
  CarController* c = car_.get();
  if (!a || !c) return;
  size_t k = 0;
  while (k + 1 < distances_.size() && distances_[k] < distance + 3.0f) ++k;
  std::vector<Transform*> route;
  std::vector<float> speeds;
  for (size_t i = k; i < targets_.size(); ++i) {
    route.push_back(targets_[i].get());
    speeds.push_back(speeds_[i]);
  }
  joinedAt_ = k;
  a->speeds = speeds;
  a->cruiseSpeed = cruiseSpeed;
  a->Engage(c, route);
  lastPosition_ = c->transform().position();
}

bool LevelAutopilot::Engage() {
  TrackBuilder* tb = TrackBuilder::Active();
  CarController* c = ControlledCar();
  if (!tb || !c) return false;
  track_ = tb;
  car_ = c;
  engine::Autopilot* a = GetComponent<engine::Autopilot>();
  if (!a) a = gameObject().AddComponent<engine::Autopilot>();
  driver_ = a;
  a->reachRadius = 4.5f;
  a->car = c;
  LayLine();
  JoinAt(DistanceOf(c->transform().position()));
  engaged_ = true;
  rejoins_ = 0;
  return true;
}

void LevelAutopilot::Release() {
  if (engine::Autopilot* a = driver_.get()) a->Release();
  engaged_ = false;
}

void LevelAutopilot::OnDisable() { Release(); }

void LevelAutopilot::FixedUpdate() {
  if (!engaged_ || !track_) return;
  // The car it drives, while that is still the player's; only after a swap does it look for the new one.
  CarController* now = car_.get();
  if (!now || !now->canControl || !now->gameObject().activeInHierarchy()) now = ControlledCar();
  if (!now) return;
  const Vector3 p = now->transform().position();
  // Put back on a gate after a fall, or handed another car: pick the line up from where the car is now.
  if (now != car_.get() || (p - lastPosition_).magnitude() > 12.0f) {
    const bool swapped = now != car_.get();
    car_ = now;
    ++rejoins_;
    const float at = DistanceOf(p);
    char note[64];
    std::snprintf(note, sizeof note, "%s%.0f m at %.1f s (%s)", rejoinLog_.empty() ? "" : ", ", at,
                  engine::Time::time(), swapped ? "swap" : "fall");
    rejoinLog_ += note;
    JoinAt(at);
  }
  lastPosition_ = p;
}

}  // namespace game
