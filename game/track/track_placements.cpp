// TrackBuilder, part two: the level-play pieces the track places — gates, the lap line, pick-ups, ramp cameras, car
// swaps, swinging bars, the weather and the start banner. The pieces are prefabs of the gameplay scene
// (assets/Level/); the track knows where they go and how they chain, and says so through their registered fields.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/track/chequer_banner.h"
#include "game/track/gate_arch.h"
#include "game/track/start_gantry.h"
#include "game/track/track_builder.h"
#include "game/track/track_wiring.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Json;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Sets a field, logging what went wrong (with the level file and the object) instead of stopping the build.
void SetOrLog(engine::Component* c, const std::string& field, const Json& value, const std::string& file) {
  if (!c) return;
  std::string error;
  if (!wiring::Set(*c, field, value, &error))
    engine::Debug::LogError("TrackBuilder: " + file + ": " + c->gameObject().transform().path() + ": " + error);
}

engine::Component* Need(GameObject* g, const std::string& type, const std::string& prefab, const std::string& file) {
  if (!g) return nullptr;
  engine::Component* c = wiring::Find(*g, type);
  if (!c) engine::Debug::LogError("TrackBuilder: " + file + ": the prefab \"" + prefab + "\" has no " + type);
  return c;
}

// A gate spans the road it stands on with a little room at each side: an arch is built to that width; a plain
// trigger box (made for a road of prefabs.gateWidth metres) is widened to it.
void FitToRoad(GameObject* g, float width) {
  if (!g) return;
  if (auto* arch = g->GetComponentInChildren<GateArch>(true)) {
    arch->width = std::max(width, 4.0f) + 2.4f;
    arch->height = std::clamp(arch->width * 0.5f, 5.5f, 8.0f);
    arch->Build();
    // A chequered band wraps the arch's beam (the finish gate's, the lap line's).
    if (auto* banner = g->GetComponentInChildren<ChequerBanner>(true)) {
      banner->width = arch->width + 0.1f;
      banner->height = std::max(1.6f, arch->thickness + 0.6f);
      banner->depth = arch->depth * 1.1f + 0.12f;
      banner->Build();
      Vector3 p = banner->transform().localPosition();
      banner->transform().localPosition({p.x, arch->height - arch->thickness * 0.5f, p.z});
    }
    return;
  }
  if (auto* box = g->GetComponent<engine::BoxCollider>()) box->size.x = std::max(width, 4.0f) + 1.0f;
}

GameObject* NewChild(Transform& parent, const std::string& name) {
  GameObject* g = GameObject::Create(name);
  g->transform().SetParent(&parent, false);
  return g;
}

}  // namespace

// ---- gates ---------------------------------------------------------------------------------------------------------
void TrackBuilder::PlaceGates() {
  gates_.clear();
  gateDistances_.clear();
  const auto& list = data_->gates;
  // Lap levels end at their line and survival levels when the clock runs out: neither has a finish gate.
  const bool noFinish = data_->mission.kind == MissionKind::Laps || data_->mission.kind == MissionKind::Survival;
  std::vector<engine::Component*> points;
  for (size_t i = 0; i < list.size(); ++i) {
    const bool finish = !noFinish && i + 1 == list.size();
    RoadFrame f = path_.FrameAt(list[i].place);
    const std::string& prefab = finish ? prefabs.finish : prefabs.gate;
    GameObject* gate = Place(prefab, f, finish ? "FinishGate" : "Gate" + Two(static_cast<int>(i)));
    FitToRoad(gate, f.width);
    gates_.push_back(gate);
    gateDistances_.push_back(f.distance);
    points.push_back(Need(gate, "CheckPoint", prefab, data_->file));
    if (!gate) continue;
    // The respawn target: on the road at the gate, facing along it (the car is put back one metre above it).
    GameObject* target = NewChild(gate->transform(), "Respawn");
    target->transform().position(WorldPoint(f.position + f.up * 0.05f));
    target->transform().rotation(trackRoot()->rotation() * f.rotation());
    if (engine::Component* cp = points.back()) SetOrLog(cp, "target", wiring::Link(target), data_->file);
  }
  // Chain them: each gate turns on the next; the finish gate switches on its celebration.
  for (size_t i = 0; i < points.size(); ++i) {
    engine::Component* cp = points[i];
    if (!cp) continue;
    const bool finish = !noFinish && i + 1 == points.size();
    SetOrLog(cp, "isStartPoint", i == 0, data_->file);
    SetOrLog(cp, "isFinishPoint", finish, data_->file);
    GameObject* next = i + 1 < gates_.size() ? gates_[i + 1].get() : nullptr;
    if (finish) {
      // The celebration (sparks, confetti, a cheer) waits inside the finish gate until it is driven through.
      if (GameObject* fx = Place(prefabs.celebration, path_.FrameAt(list[i].place), "Celebration")) {
        fx->transform().SetParent(&gates_[i]->transform(), true);
        fx->SetActive(false);
        next = fx;
      }
    }
    SetOrLog(cp, "nextPoint", wiring::Link(next), data_->file);
  }
  PlaceLapLine();
}

// ---- the lap line --------------------------------------------------------------------------------------------------
// Driving the right way round the car passes the validating gate, then the barrier (harmless once validated), then
// the line, which counts the lap and clears the validation again. The wrong way round it meets the line first and
// then the barrier, unvalidated.
void TrackBuilder::PlaceLapLine() {
  if (data_->mission.kind != MissionKind::Laps || !data_->lapLine) return;
  RoadFrame line = path_.FrameAt(*data_->lapLine);
  RoadFrame check = path_.FrameAtDistance(line.distance - 16);
  RoadFrame bar = path_.FrameAtDistance(line.distance - 5);
  GameObject* validating = Place(prefabs.lapValidatingGate, check, "LapValidatingGate");
  GameObject* barrier = Place(prefabs.lapBarrier, bar, "LapBarrier");
  GameObject* lapLine = Place(prefabs.lapLine, line, "LapLine");
  FitToRoad(validating, check.width);
  FitToRoad(barrier, bar.width);
  FitToRoad(lapLine, line.width);
  Need(validating, "FinishPointMechanism", prefabs.lapValidatingGate, data_->file);
  Need(barrier, "FinishLineController", prefabs.lapBarrier, data_->file);
  Need(lapLine, "FinishPointMechanism", prefabs.lapLine, data_->file);
  if (barrier) {
    // The barrier's glowing curtain and posts span the road.
    const float half = bar.width * 0.5f + 0.6f;
    if (Transform* c = barrier->transform().Find("Cylinder")) {
      Vector3 s = c->localScale();
      c->localScale({bar.width + 0.4f, s.y, s.z});
    }
    for (const char* post : {"PostL", "PostR"})
      if (Transform* t = barrier->transform().Find(post)) {
        const float sign = post[4] == 'L' ? -1.0f : 1.0f;
        t->localPosition({sign * half, t->localPosition().y, t->localPosition().z});
      }
  }
  if (lapLine)
    if (Transform* stripe = lapLine->transform().Find("Stripe")) {
      Vector3 s = stripe->localScale();
      stripe->localScale({line.width, s.y, s.z});
    }
}

// ---- pick-ups ------------------------------------------------------------------------------------------------------
void TrackBuilder::PlacePickups() {
  for (size_t i = 0; i < data_->pickups.size(); ++i) {
    RoadFrame f = path_.FrameAt(data_->pickups[i].place);
    GameObject* kit = Place(prefabs.healthKit, f, "HealthKit" + Two(static_cast<int>(i)));
    Need(kit, "HealthKit", prefabs.healthKit, data_->file);
  }
}

// ---- ramp cameras --------------------------------------------------------------------------------------------------
// A trigger on the ramp switches to a camera standing beside the gap, which follows the car through the air.
void TrackBuilder::PlaceRamps() {
  const auto& segs = path_.segments();
  int n = 0;
  for (size_t i = 0; i < segs.size(); ++i) {
    const PlacedSegment& s = segs[i];
    if (s.def.type != SegmentType::Ramp || !s.def.camera) continue;
    RoadFrame f = s.Frame(0.55f);
    GameObject* trigger = Place(prefabs.rampTrigger, f, "RampTrigger" + Two(n++));
    FitToRoad(trigger, f.width);
    engine::Component* rt = Need(trigger, "RampTrigger", prefabs.rampTrigger, data_->file);
    if (!rt) continue;
    GameObject* rampObj = wiring::GetObject(*rt, "ramp");
    engine::Component* ramp = rampObj ? wiring::Find(*rampObj, "RampController") : nullptr;
    GameObject* cam = ramp ? wiring::GetObject(*ramp, "camera") : nullptr;
    if (!cam) {
      engine::Debug::LogError("TrackBuilder: " + data_->file + ": the ramp trigger has no ramp camera to place");
      continue;
    }
    // Beside the jump, a little above the lip and ahead of it, on the outside of the turn that follows.
    const PlacedSegment* gap = i + 1 < segs.size() ? &segs[i + 1] : nullptr;
    RoadFrame mid = gap ? gap->Frame(0.5f) : s.Frame(1);
    float side = (i + 3 < segs.size() && segs[i + 3].def.turnRight) ? -1.0f : 1.0f;
    Vector3 p = mid.position + mid.right * (side * (mid.width * 0.5f + 20)) + Vector3{0, 6, 0} + mid.forward * 4.0f;
    cam->transform().position(WorldPoint(p));
    cam->transform().rotation(Quaternion::LookRotation(WorldDirection(s.Frame(0.5f).position - p)));
  }
}

// ---- car swaps -----------------------------------------------------------------------------------------------------
void TrackBuilder::PlaceSwaps() {
  for (size_t i = 0; i < data_->swaps.size(); ++i) {
    const SwapDef& swap = data_->swaps[i];
    RoadFrame f = path_.FrameAt(swap.place);
    GameObject* switcher = Place(prefabs.switcher, f, "VehicleSwitcher" + Two(static_cast<int>(i)));
    FitToRoad(switcher, f.width);
    engine::Component* vs = Need(switcher, "VehicleSwitcher", prefabs.switcher, data_->file);
    auto carPrefab = engine::Resources::Load(swap.car);
    if (!carPrefab) continue;
    // The car waits on the road beyond the switcher, facing along it; it is the player's once the switcher is passed.
    RoadFrame at = path_.FrameAt(swap.carPlace);
    GameObject* car = engine::Instantiate(*carPrefab, trackRoot());
    if (!car) continue;
    car->name("SwapCar" + Two(static_cast<int>(i)));
    car->transform().localPosition(at.position + at.up * 0.6f);
    car->transform().localRotation(at.rotation());
    if (vs) SetOrLog(vs, "currentCarController", wiring::Link(car), data_->file);
  }
}

// ---- swinging bars -------------------------------------------------------------------------------------------------
// A gantry over the road with a bar hanging from it; its pivot hangs over one side of the road, so the bar sweeps
// that side and the other stays clear.
void TrackBuilder::PlaceObstacles() {
  hazards_.clear();
  for (size_t i = 0; i < data_->obstacles.size(); ++i) {
    const ObstacleDef& ob = data_->obstacles[i];
    TrackPlace centre = ob.place;
    centre.side = 0;
    RoadFrame f = path_.FrameAt(centre);
    hazards_.push_back({f.distance, ob.place.side > 0 ? -1.0f : 1.0f});
    GameObject* bar = Place(prefabs.swingingBar, f, "SwingingBar" + Two(static_cast<int>(i)));
    if (!bar) continue;
    // The gantry's legs stand just off the road and reach down the slab's side.
    const float half = f.width * 0.5f + 0.8f, depth = data_->look.slabDepth;
    for (const char* leg : {"GantryL", "GantryR"})
      if (Transform* t = bar->transform().Find(leg)) {
        const float sign = leg[6] == 'L' ? -1.0f : 1.0f;
        Vector3 s = t->localScale();
        const float top = t->localPosition().y + s.y * 0.5f;
        t->localPosition({sign * half, (top - depth) * 0.5f, t->localPosition().z});
        t->localScale({s.x, top + depth, s.z});
      }
    if (Transform* top = bar->transform().Find("GantryTop")) {
      Vector3 s = top->localScale();
      top->localScale({2 * half + 0.6f, s.y, s.z});
    }
    Transform* pivot = bar->transform().Find("Pivot");
    engine::Component* rot = pivot ? wiring::Find(pivot->gameObject(), "Rotator", false) : nullptr;
    if (!rot) {
      engine::Debug::LogError("TrackBuilder: " + data_->file + ": the prefab \"" + prefabs.swingingBar +
                              "\" has no Pivot with a Rotator");
      continue;
    }
    pivot->localPosition({ob.place.side, pivot->localPosition().y, pivot->localPosition().z});
    SetOrLog(rot, "_Angle", ob.angle, data_->file);
    SetOrLog(rot, "_Period", ob.period, data_->file);
    SetOrLog(rot, "_Time", ob.phase, data_->file);
  }
}

// ---- weather -------------------------------------------------------------------------------------------------------
void TrackBuilder::PlaceWeather() {
  const LookDef& look = data_->look;
  if (look.randomRain) {
    // The scene effect that turns one load in four rainy, with this level's own sky on the clear days.
    if (GameObject* w = Place(prefabs.weather, path_.FrameAtDistance(0), "Weather"))
      if (engine::Component* m = Need(w, "WeatherEffcetManager", prefabs.weather, data_->file)) {
        if (!look.sky.empty()) SetOrLog(m, "clearDaySkyBox", look.sky, data_->file);
        SetOrLog(m, "isRainMode", false, data_->file);
      }
    return;
  }
  if (look.weather == Weather::Clear) return;
  // Rain (or snow) that follows the camera.
  const bool snow = look.weather == Weather::Snow;
  GameObject* g = Place(prefabs.rain, path_.FrameAtDistance(0), snow ? "Snow" : "Rain");
  if (!g || !snow) return;
  if (auto* ps = g->GetComponent<engine::ParticleSystem>()) {
    ps->kind = "snow";
    ps->emissionRate = 150;
    ps->lifetime = 4.5f;
    ps->startSpeed = 2.5f;
    ps->gravity = 0.05f;
    ps->startSize = 0.16f;
    ps->spread = 25;
    ps->startColor = Color{1, 1, 1, 0.9f};
    ps->maxParticles = 900;
  }
}

// ---- the start banner ----------------------------------------------------------------------------------------------
// A gantry over the road a few metres ahead of the start, with a ribbon across it that is gone once the car has
// driven through.
void TrackBuilder::PlaceStartBanner() {
  if (data_->mission.kind == MissionKind::Free || data_->mission.kind == MissionKind::Laps) return;
  const PlacedSegment& first = path_.segments().front();
  RoadFrame f = first.Frame(std::min(16.0f, first.length * 0.6f) / std::max(first.length, 1.0f));
  GameObject* banner = Place(prefabs.startBanner, f, "StartBanner");
  if (!banner) return;
  if (auto* gantry = banner->GetComponent<StartGantry>()) {
    gantry->width = f.width + 1.2f;
    gantry->Build();
  }
  if (Transform* tape = banner->transform().Find("Tape"))
    if (auto* box = tape->gameObject().GetComponent<engine::BoxCollider>()) box->size.x = f.width + 1.0f;
  if (Transform* ribbon = banner->transform().Find("Tape/Ribbon")) {
    Vector3 s = ribbon->localScale();
    ribbon->localScale({f.width + 0.6f, s.y, s.z});
  }
}

}  // namespace game
