// TrackBuilder, part two: the level-play pieces the track places — gates, pick-ups, ramp cameras, car swaps,
// swinging bars and the weather. The pieces themselves are prefabs of the gameplay scene (assets/Level/); the track
// only knows where they go and how they chain, and says so through their registered fields.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/level/track_builder.h"
#include "game/level/track_decor.h"
#include "game/level/track_wiring.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Json;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Pads to two digits so names sort in order: 7 gives 07, 12 stays 12.
std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Sets a field, logging what went wrong (with the level file and the object) instead of stopping the build.
void SetOrLog(engine::Component* c, const std::string& field, const Json& value, const std::string& file) {
  if (!c) return;
  std::string error;
  if (!wiring::Set(*c, field, value, &error))
    engine::Debug::LogError("TrackBuilder: " + file + ": " + c->gameObject().transform().path() + ": " + error);
}

// A missing object gives null without a message; only an object lacking the component is logged
// here. Callers must test the result before using it.
engine::Component* Need(GameObject* g, const std::string& type, const std::string& prefab, const std::string& file) {
  if (!g) return nullptr;
  engine::Component* c = wiring::Find(*g, type);
  if (!c) engine::Debug::LogError("TrackBuilder: " + file + ": the prefab \"" + prefab + "\" has no " + type);
  return c;
}

// Gates are made for a road of TrackBuilder::prefabs.gateWidth metres; wider or narrower roads get them stretched across.
void FitToRoad(GameObject* g, float width) {
  if (!g) return;
  // Widths under 4 m count as 4, so a gate never collapses. Height follows the stretch only
  // between 0.75 and 1.25: a road 1.6 times the gate's width gives a gate 1.6 times as wide but
  // 1.25 times as high.
  float k = std::max(width, 4.0f) / TrackBuilder::prefabs.gateWidth;
  g->transform().localScale({k, std::clamp(k, 0.75f, 1.25f), 1});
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
  const auto& list = spec_->gates;
  const bool laps = spec_->mission.kind == MissionKind::Laps;
  std::vector<engine::Component*> points;
  for (size_t i = 0; i < list.size(); ++i) {
    // The last gate is the finish unless the mission is laps: of four gates, index 3. A lap
    // mission has no finish gate here and uses the lap line below.
    const bool finish = !laps && i + 1 == list.size();
    RoadFrame f = path_.FrameAt(list[i].place);
    const std::string& prefab = finish ? TrackBuilder::prefabs.finish : TrackBuilder::prefabs.gate;
    GameObject* gate = Place(prefab, f, finish ? "FinishGate" : "Gate" + Two(static_cast<int>(i)));
    FitToRoad(gate, f.width);
    // Pushed even when null, as are the distance and the checkpoint, so that an index means the
    // same gate in all three lists and in the spec.
    gates_.push_back(gate);
    gateDistances_.push_back(f.distance);
    points.push_back(Need(gate, "CheckPoint", prefab, spec_->file));
    if (!gate) continue;
    // The respawn target: on the road at the gate, facing along it (the car is put back one metre above it).
    GameObject* target = NewChild(gate->transform(), "Respawn");
    // Set in world space because the gate above it is stretched; a local offset would be stretched
    // along with it.
    target->transform().position(WorldPoint(f.position + f.up * 0.05f));
    target->transform().rotation(trackRoot()->rotation() * f.rotation());
    target->transform().localScale({1, 1, 1});
    if (engine::Component* cp = points.back()) SetOrLog(cp, "target", wiring::Link(target), spec_->file);
  }
  // Chain them: each gate turns on the next; the finish gate switches on its celebration.
  for (size_t i = 0; i < points.size(); ++i) {
    engine::Component* cp = points[i];
    if (!cp) continue;
    const bool finish = !laps && i + 1 == points.size();
    SetOrLog(cp, "isStartPoint", i == 0, spec_->file);
    SetOrLog(cp, "isFinishPoint", finish, spec_->file);
    // Null for the last gate, and also when the next gate could not be placed.
    GameObject* next = i + 1 < gates_.size() ? gates_[i + 1].get() : nullptr;
    if (finish) {
      // The gate exists here: a non-null checkpoint can only have come from one.
      GameObject* fx = NewChild(gates_[i]->transform(), "Celebration");
      fx->transform().localPosition({0, 6, 0});
      auto* ps = fx->AddComponent<engine::ParticleSystem>();
      ps->kind = "sparks";
      ps->looping = false;
      ps->duration = 1.5f;
      ps->burstCount = 160;
      ps->emissionRate = 120;
      ps->startSpeed = 9;
      ps->spread = 70;
      ps->gravity = 0.6f;
      ps->lifetime = 1.6f;
      ps->startSize = 0.35f;
      ps->startColor = spec_->look.accent;
      // Must start inactive: the burst does not loop, so if it played as the level loads, nothing
      // would be left for the finish.
      fx->SetActive(false);
      next = fx;
    }
    SetOrLog(cp, "nextPoint", wiring::Link(next), spec_->file);
  }

  if (!laps || !spec_->lapLine) return;
  // The lap line: the validating gate, then the barrier, then the line, a few metres apart.
  RoadFrame line = path_.FrameAt(*spec_->lapLine);
  // Distances are measured back along the track: a line at 200 m puts the validating gate at 186
  // and the barrier at 196, so the car meets them in that order.
  RoadFrame check = path_.FrameAtDistance(line.distance - 14);
  RoadFrame bar = path_.FrameAtDistance(line.distance - 4);
  GameObject* validating = Place(TrackBuilder::prefabs.lapValidatingGate, check, "LapValidatingGate");
  GameObject* barrier = Place(TrackBuilder::prefabs.lapBarrier, bar, "LapBarrier");
  GameObject* lapLine = Place(TrackBuilder::prefabs.lapLine, line, "LapLine");
  // All three take the width at the line, so they match even if the road changes width over those
  // metres.
  for (GameObject* g : {validating, barrier, lapLine}) FitToRoad(g, line.width);
  // The validating gate and the line carry the same component type; this flag alone tells them
  // apart, true here and false on the line.
  if (engine::Component* v = Need(validating, "FinishPointMechanism", TrackBuilder::prefabs.lapValidatingGate, spec_->file))
    SetOrLog(v, "isfinishLineCorectChecker", true, spec_->file);
  if (engine::Component* l = Need(lapLine, "FinishPointMechanism", TrackBuilder::prefabs.lapLine, spec_->file))
    SetOrLog(l, "isfinishLineCorectChecker", false, spec_->file);
}

// ---- pick-ups ------------------------------------------------------------------------------------------------------
void TrackBuilder::PlacePickups() {
  for (size_t i = 0; i < spec_->pickups.size(); ++i) {
    RoadFrame f = path_.FrameAt(spec_->pickups[i].place);
    GameObject* kit = Place(TrackBuilder::prefabs.healthKit, f, "HealthKit" + Two(static_cast<int>(i)));
    // Called only for its error message: a kit without the component stays in place.
    Need(kit, "HealthKit", TrackBuilder::prefabs.healthKit, spec_->file);
  }
}

// ---- ramp cameras --------------------------------------------------------------------------------------------------
// A trigger just before the lip switches to a camera standing beside the gap, which follows the car through the air.
void TrackBuilder::PlaceRamps() {
  const auto& segs = path_.segments();
  int n = 0;
  for (size_t i = 0; i < segs.size(); ++i) {
    const PlacedSegment& s = segs[i];
    if (s.spec.type != SegmentType::Ramp || !s.spec.camera) continue;
    RoadFrame f = s.Frame(0.35f);
    // The number counts only ramps that ask for a camera, so the names have no gaps even though
    // the segment index skips.
    GameObject* trigger = Place(TrackBuilder::prefabs.rampTrigger, f, "RampTrigger" + Two(n++));
    FitToRoad(trigger, f.width);
    engine::Component* rt = Need(trigger, "RampTrigger", TrackBuilder::prefabs.rampTrigger, spec_->file);
    if (!rt) continue;
    // Follows the prefab's own links: the trigger's ramp object, the RampController on it, then
    // that controller's camera. A break anywhere leaves cam null and ends in the error below.
    engine::GameObject* rampObj = wiring::GetObject(*rt, "ramp");
    engine::Component* ramp = rampObj ? wiring::Find(*rampObj, "RampController") : nullptr;
    GameObject* cam = ramp ? wiring::GetObject(*ramp, "camera") : nullptr;
    if (!cam) {
      engine::Debug::LogError("TrackBuilder: " + spec_->file + ": the ramp trigger has no ramp camera to place");
      continue;
    }
    // Beside the middle of the jump, a little above the lip, on the outside of the next turn.
    const PlacedSegment* gap = i + 1 < segs.size() ? &segs[i + 1] : nullptr;
    // The segment after the ramp is taken as the gap; a ramp that ends the track uses its own end
    // instead.
    RoadFrame mid = gap ? gap->Frame(0.5f) : s.Frame(1);
    // Looks at the segment after the gap. A right turn there puts the camera on the left, its
    // outer side; otherwise, or with no such segment, it stands on the right.
    float side = (i + 2 < segs.size() && segs[i + 2].spec.turnRight) ? -1.0f : 1.0f;
    // With a 10 m road the camera is 21 m out from the centre line, 5 m up and 6 m back from the
    // middle of the jump.
    Vector3 p = mid.position + mid.right * (side * (mid.width * 0.5f + 16)) + Vector3{0, 5, 0} - mid.forward * 6.0f;
    cam->transform().position(WorldPoint(p));
    // A difference of two points is a direction, so it is turned into world space without the
    // track's position added.
    cam->transform().rotation(Quaternion::LookRotation(WorldDirection(mid.position - p)));
  }
}

// ---- car swaps -----------------------------------------------------------------------------------------------------
void TrackBuilder::PlaceSwaps() {
  for (size_t i = 0; i < spec_->swaps.size(); ++i) {
    const SwapSpec& swap = spec_->swaps[i];
    RoadFrame f = path_.FrameAt(swap.place);
    GameObject* switcher = Place(TrackBuilder::prefabs.switcher, f, "VehicleSwitcher" + Two(static_cast<int>(i)));
    FitToRoad(switcher, f.width);
    engine::Component* vs = Need(switcher, "VehicleSwitcher", TrackBuilder::prefabs.switcher, spec_->file);
    auto carPrefab = engine::Resources::Load(swap.car);
    // The switcher stays on the track without its car link when the car cannot be loaded.
    if (!carPrefab) continue;
    RoadFrame at = path_.FrameAt(swap.carPlace);
    GameObject* car = engine::Instantiate(*carPrefab, trackRoot());
    if (!car) continue;
    car->name("SwapCar" + Two(static_cast<int>(i)));
    // The car is a child of the track root, so path coordinates serve directly as its local
    // position; it starts 0.6 m off the surface along the road's normal.
    car->transform().localPosition(at.position + at.up * 0.6f);
    car->transform().localRotation(at.rotation());
    if (vs) SetOrLog(vs, "currentCarController", wiring::Link(car), spec_->file);
  }
}

// ---- swinging bars -------------------------------------------------------------------------------------------------
// A gantry over the road with a bar hanging from it that swings across one side: the other side stays clear.
void TrackBuilder::PlaceObstacles() {
  hazards_.clear();
  auto frameMat = SolidMaterial(Color{0.28f, 0.3f, 0.36f, 1});
  auto barMat = SolidMaterial(Color{0.95f, 0.25f, 0.2f, 1}, Color{0.25f, 0.04f, 0.02f, 1});
  auto stripeMat = SolidMaterial(Color{1, 0.9f, 0.2f, 1}, Color{0.3f, 0.25f, 0.02f, 1});
  Transform& parent = NewChild(*trackRoot(), "Obstacles")->transform();
  for (size_t i = 0; i < spec_->obstacles.size(); ++i) {
    const ObstacleSpec& ob = spec_->obstacles[i];
    TrackPlace centre = ob.place;
    // The gantry spans the whole road, so its frame is taken on the centre line; the side is
    // applied later, to the pivot alone.
    centre.side = 0;
    RoadFrame f = path_.FrameAt(centre);
    const std::string n = Two(static_cast<int>(i));
    GameObject* gantry = NewChild(parent, "Gantry" + n);
    gantry->transform().localPosition(f.position);
    gantry->transform().localRotation(Quaternion::Euler(0, f.heading, 0));
    // A 10 m road puts the posts 5.8 m either side. A height of 5 raises the beam to 5.6, and with
    // a slab of 1 the posts run from -1 to 5.6.
    const float half = f.width * 0.5f + 0.8f, h = ob.height + 0.6f, depth = spec_->look.slabDepth;
    MakePrimitive(gantry->transform(), "PostL", "box", {-half, (h - depth) * 0.5f, 0}, {}, {0.7f, h + depth, 0.7f},
                  frameMat);
    MakePrimitive(gantry->transform(), "PostR", "box", {half, (h - depth) * 0.5f, 0}, {}, {0.7f, h + depth, 0.7f},
                  frameMat);
    MakePrimitive(gantry->transform(), "Beam", "box", {0, h, 0}, {}, {2 * half + 0.7f, 0.7f, 0.9f}, frameMat);

    GameObject* pivot = NewChild(gantry->transform(), "Pivot");
    pivot->transform().localPosition({ob.place.side, ob.height, 0});
    // Without a length of its own the bar stops 0.6 m above the road when hanging straight: a
    // height of 5 gives 4.4.
    const float len = ob.length > 0 ? ob.length : ob.height - 0.6f;
    GameObject* bar = MakePrimitive(pivot->transform(), "Bar", "box", {0, -len * 0.5f, 0}, {}, {0.6f, len, 0.6f}, barMat);
    // Its centre sits 0.6 above the bar's end and it is 1.2 tall, so its underside is level with
    // the end and does not reduce the clearance.
    GameObject* weight =
        MakePrimitive(pivot->transform(), "Weight", "box", {0, -len + 0.6f, 0}, {}, {1.6f, 1.2f, 1.6f}, stripeMat);
    // Only the swinging parts get colliders; the posts and beam have none.
    for (GameObject* part : {bar, weight}) part->AddComponent<engine::BoxCollider>();
    auto* body = pivot->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the swing comes from the Rotator and a car cannot push the
    // bar aside.
    body->isKinematic = true;
    body->useGravity = false;
    if (engine::Component* rot = pivot->AddComponentByName("Rotator")) {
      SetOrLog(rot, "_Angle", ob.angle, spec_->file);
      SetOrLog(rot, "_Period", ob.period, spec_->file);
      SetOrLog(rot, "_Time", ob.phase, spec_->file);
    } else {
      engine::Debug::LogError("TrackBuilder: " + spec_->file + ": no Rotator component type: the bars hang still");
    }
    if (!pivot->AddComponentByName("HazardDamage"))
      engine::Debug::LogWarning("TrackBuilder: " + spec_->file + ": no HazardDamage component type: the bars do no harm");
    // Stores the clear side, opposite the pivot: a pivot at 2 gives -1, one at -2 gives 1. A pivot
    // exactly in the middle also gives 1.
    hazards_.push_back({f.distance, ob.place.side > 0 ? -1.0f : 1.0f});
  }
}

// ---- weather -------------------------------------------------------------------------------------------------------
void TrackBuilder::PlaceWeather() {
  // Clear weather adds neither particles nor a follower.
  if (spec_->look.weather == Weather::Clear) return;
  const bool rain = spec_->look.weather == Weather::Rain;
  GameObject* g = NewChild(*trackRoot(), rain ? "Rain" : "Snow");
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->kind = rain ? "rain" : "snow";
  ps->boxSize = {60, 2, 60};
  ps->emissionRate = rain ? 1400.0f : 500.0f;
  // Rain settles near 1400 times 1.4, about 1960 drops, under its cap. Snow would reach 500 times
  // 5, or 2500 flakes, so the cap of 2000 sets its density.
  ps->maxParticles = rain ? 2600 : 2000;
  ps->lifetime = rain ? 1.4f : 5.0f;
  ps->startSpeed = rain ? 20.0f : 2.5f;
  ps->startSize = rain ? 0.05f : 0.18f;
  ps->startColor = rain ? Color{0.75f, 0.8f, 0.9f, 0.55f} : Color{1, 1, 1, 0.9f};
  // Particles already in the air keep their place in the world while the emitter moves with the
  // camera; otherwise the whole shower would slide and turn with the view.
  ps->worldSpace = true;
  // The precipitation follows the camera (the scene effect of the gameplay scene does that).
  if (engine::Component* follow = gameObject().AddComponentByName("SnowController")) {
    SetOrLog(follow, "RainFallParticleSystem", wiring::Link(g), spec_->file);
  }
}

}  // namespace game
