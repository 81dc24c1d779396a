// TrackBuilder, part three: what a race needs on the track — the opponents' loop of waypoints, their brake zones,
// the grid they start from, the navigation mesh they find their way on, the race's standings and HUD corner — and
// the skid-mark mesh every level has.
//
// The opponents themselves are objects of the level (Level.smartCarList, written in the gameplay scene); the track
// puts them on the grid just past the lap line, two abreast, and hands each one its loop and its target.
#include <algorithm>
#include <cmath>

#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/race_line_target.h"
#include "game/ai/tavik_brake_zone.h"
#include "game/ai/tavik_brake_zones_container.h"
#include "game/ai/tavik_skidmarks.h"
#include "game/ai/tavik_smart_ai_car.h"
#include "game/ai/tavik_waypoints_container.h"
#include "game/level/level.h"
#include "game/level/race_start.h"
#include "game/level/race_standings.h"
#include "game/track/track_builder.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

GameObject* NewChild(Transform& parent, const std::string& name) {
  GameObject* g = GameObject::Create(name);
  g->transform().SetParent(&parent, false);
  return g;
}

// The first waypoint lies this far past the line, so an opponent's loop wraps where the line counts its lap.
constexpr float kFirstWaypointPastLine = 20.0f;
// The grid: the first row this far past the line, rows this far apart, cars this far either side of the centre.
constexpr float kGridStart = 9.0f, kGridRow = 8.0f, kGridSide = 3.0f;

}  // namespace

float TrackBuilder::LapLineDistance() const {
  if (!data_ || !data_->lapLine) return 0;
  return path_.FrameAt(*data_->lapLine).distance;
}

RoadFrame TrackBuilder::FrameAround(float distance) const {
  const float length = path_.length();
  if (data_ && data_->closed && length > 0) distance = std::fmod(std::fmod(distance, length) + length, length);
  return path_.FrameAtDistance(distance);
}

void TrackBuilder::PlaceRace() {
  Level* level = GetComponent<Level>();
  if (!data_->race || !level || level->smartCarList.empty()) return;
  const RaceDef& race = *data_->race;
  const float length = path_.length(), line = LapLineDistance();

  // The loop, starting past the line. Each point is written 8 m east of its place: the container moves them all
  // back when the scene starts.
  GameObject* loop = NewChild(*trackRoot(), "Waypoints");
  auto* container = loop->AddComponent<TavikWaypointsContainer>();
  const int count = std::max(3, static_cast<int>(length / race.waypointSpacing));
  const float step = length / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float d = line + kFirstWaypointPastLine + step * static_cast<float>(i);
    const RoadFrame f = FrameAround(d);
    GameObject* w = NewChild(loop->transform(), "Waypoint" + std::to_string(i));
    w->transform().position(WorldPoint(f.position + f.up * 0.5f) +
                            Vector3{TavikWaypointsContainer::kStartShift, 0, 0});
    container->waypoints.emplace_back(&w->transform());
  }

  // Brake zones: trigger boxes over the road before each hard turn.
  GameObject* zones = NewChild(*trackRoot(), "BrakeZones");
  auto* zoneList = zones->AddComponent<TavikBrakeZonesContainer>();
  const int ignoreRaycast = engine::Physics::IgnoreRaycastLayer;
  for (size_t i = 0; i < race.brakeZones.size(); ++i) {
    const BrakeZoneDef& z = race.brakeZones[i];
    const RoadFrame end = path_.FrameAt(z.place);
    const RoadFrame mid = FrameAround(end.distance - z.length * 0.5f);
    GameObject* g = NewChild(zones->transform(), "BrakeZone" + std::to_string(i));
    g->layer(ignoreRaycast);
    g->transform().localPosition(mid.position + mid.up * 2.0f);
    g->transform().localRotation(mid.rotation());
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {mid.width + 2.0f, 5.0f, z.length};
    g->AddComponent<TavikBrakeZone>()->targetSpeed = z.speed;
    zoneList->brakeZones.emplace_back(&g->transform());
  }

  raceLoop_ = container;
  raceTargets_ = NewChild(*trackRoot(), "RaceTargets");
  for (size_t k = 0; k < level->smartCarList.size(); ++k) JoinRace(level->smartCarList[k].get(), static_cast<int>(k));

  // The ground the opponents find their way on: the road of this track.
  if (Transform* road = trackRoot()->Find("Road")) {
    auto* surface = road->gameObject().AddComponent<engine::NavMeshSurface>();
    const int track = engine::LayerMask::NameToLayer("Track");
    surface->layerMask = 1 << (track >= 0 ? track : 0);
    // Ways keep a car's width and a little more from the rails and the edges.
    surface->settings.agentRadius = 2.0f;
    if (surface->Bake())
      engine::Debug::Log("TrackBuilder: " + data_->file + ": navigation mesh of " +
                         std::to_string(surface->navMesh()->polygonCount()) + " polygons in " +
                         std::to_string(static_cast<int>(surface->bakeMs())) + " ms" +
                         (surface->fromCache() ? " (from the cache)" : ""));
  }

  // The opponents are released one after another once the run starts.
  gameObject().AddComponent<RaceStart>();

  GameObject* standings = NewChild(transform(), "RaceStandings");
  standings->AddComponent<RaceStandings>()->waypoints = container;
  std::shared_ptr<const engine::Prefab> hud;
  if (engine::Resources::Exists(prefabs.raceHud, ".json")) hud = engine::Resources::Load(prefabs.raceHud);
  if (hud)
    engine::Instantiate(*hud, &transform());
  else
    engine::Debug::LogError("TrackBuilder: " + data_->file + ": the prefab \"" + prefabs.raceHud +
                            "\" is missing or broken; the race runs without its place on the HUD");
}

bool TrackBuilder::JoinRace(GameObject* carObject, int slot) {
  auto* car = carObject ? carObject->GetComponent<TavikSmartAICar>() : nullptr;
  TavikWaypointsContainer* loop = raceLoop_.get();
  GameObject* targets = raceTargets_.get();
  if (!car || !loop || !targets || !data_ || !data_->race) return false;
  const RaceDef& race = *data_->race;
  const float d = LapLineDistance() + kGridStart + kGridRow * static_cast<float>(slot / 2);
  const float side = (slot % 2 == 0 ? -1.0f : 1.0f) * kGridSide;
  const RoadFrame f = FrameAround(d);
  carObject->transform().position(WorldPoint(f.At(side, 0.55f)));
  carObject->transform().rotation(trackRoot()->rotation() * f.rotation());
  car->waypointsContainer = loop;
  if (race.topSpeed > 0) car->maximumSpeed = race.topSpeed;
  // The first waypoint ahead of its place on the grid.
  car->currentWaypoint = 0;
  const float first = LapLineDistance() + kFirstWaypointPastLine;
  const float step = path_.length() / static_cast<float>(std::max(1, loop->count()));
  while (car->currentWaypoint + 1 < loop->count() && first + step * static_cast<float>(car->currentWaypoint) <= d)
    ++car->currentWaypoint;
  GameObject* target = NewChild(targets->transform(), "Target" + std::to_string(slot));
  auto* aim = target->AddComponent<RaceLineTarget>();
  aim->car = car;
  aim->lookAhead = race.lookAhead;
  target->transform().position(loop->Point(car->currentWaypoint + race.lookAhead));
  car->playerMain = &target->transform();
  return true;
}

void TrackBuilder::PlaceSkidmarks() {
  GameObject* g = NewChild(transform(), "Skidmarks");
  g->AddComponent<TavikSkidmarks>();
  auto* renderer = g->AddComponent<engine::MeshRenderer>();
  renderer->material.color = engine::Color::white();
  renderer->material.vertexColors = true;
  renderer->material.transparent = true;
  renderer->material.unlit = true;
}

}  // namespace game
