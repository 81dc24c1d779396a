/*
 * Turns level data into scene objects and serves the result to the rest of the game. Build loads
 * the file and hands it to BuildFrom, which stores the data, derives the centre-line path and runs
 * the building steps in a fixed order; the steps read data_ and path_ and hang what they make
 * under root_. Enabling and disabling maintain one shared reference to the builder in play, which
 * Active hands out. Path coordinates are local to the track, so anything needing world space goes
 * through WorldPoint or the root's rotation.
 */
#include "game/track/track_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/track/environment_look.h"
#include "game/track/facet_mesh.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/level/mission_description.h"
#include "game/track/story_camera_path.h"
#include "game/track/track_decor.h"
#include "game/track/track_world.h"
#include "game/track/track_mesh.h"
#include "game/track/track_wiring.h"
#include "game/ui/language_manager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

REFLECT(TrackBuilder, levelFile);

namespace {

// Falls back to layer 0 when the project has no layer called "Track", since a negative index is no
// valid layer.
int TrackLayer() {
  int l = engine::LayerMask::NameToLayer("Track");
  return l >= 0 ? l : 0;
}

GameObject* Child(Transform& parent, const std::string& name) {
  GameObject* g = GameObject::Create(name);
  g->transform().SetParent(&parent, false);
  return g;
}

void ShowMesh(Transform& parent, const std::string& name, MeshData&& data, const MaterialPtr& mat, int layer) {
  // A part with no geometry, such as the rails of a piece that has none, gets no object and no
  // renderer.
  if (data.empty()) return;
  GameObject* g = Child(parent, name);
  g->layer(layer);
  g->AddComponent<engine::MeshFilter>()->SetMesh(MakeMesh(std::move(data), name));
  g->AddComponent<engine::MeshRenderer>()->sharedMaterial = mat;
}

// Pads to two digits, so 7 gives "07" and 12 gives "12"; names then sort in driving order up to
// 99.
std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

}  // namespace

// ---- lifecycle ---------------------------------------------------------------------------------------------------
void TrackBuilder::Awake() {
  // tried_ is also set by a failed build and by a direct BuildFrom, so a broken file is not read
  // and logged again, and a track built before Awake is left alone.
  if (!tried_) Build();
}

namespace {
// The level being played: the builder switched on last (one level is on at a time).
engine::Ref<TrackBuilder> activeBuilder;
}  // namespace

// A builder without a track never registers. One that builds while already enabled registers at
// the end of BuildFrom instead.
void TrackBuilder::OnEnable() {
  if (built_) {
    activeBuilder = this;
    ApplyLook();
  }
}

void TrackBuilder::OnDisable() {
  // Cleared only if it still points here: when the next level is switched on before this one goes
  // off, the reference already belongs to that other builder.
  if (activeBuilder.get() == this) activeBuilder.reset();
}

void TrackBuilder::OnDestroy() {
  if (activeBuilder.get() == this) activeBuilder.reset();
}

TrackBuilder* TrackBuilder::Active() {
  TrackBuilder* b = activeBuilder.get();
  return b && b->built_ && b->isActiveAndEnabled() ? b : nullptr;
}

Vector3 TrackBuilder::WorldPoint(Vector3 p) const {
  // Until BuildFrom has set root_, the builder's own transform stands in for the track's space.
  Transform* t = trackRoot();
  return t ? t->TransformPoint(p) : transform().TransformPoint(p);
}

Vector3 TrackBuilder::WorldDirection(Vector3 d) const {
  Transform* t = trackRoot();
  return t ? t->TransformDirection(d) : transform().TransformDirection(d);
}

std::string TrackBuilder::MissionText() const {
  if (!data_ || data_->mission.text.empty()) return {};
  return LanguageManager::mLanguage == Language::Chinese ? data_->mission.text.zh : data_->mission.text.en;
}

std::string TrackBuilder::Title() const {
  if (!data_) return {};
  if (data_->mission.title.empty()) return data_->name;
  return LanguageManager::mLanguage == Language::Chinese ? data_->mission.title.zh : data_->mission.title.en;
}

bool TrackBuilder::Build() {
  tried_ = true;
  std::string path = LevelFilePath(levelFile);
  // An empty name and a name that resolves to no path share this error, which includes the
  // object's scene path so the level can be found. For a file that fails to load, LoadTrackData
  // fills error_ itself.
  if (levelFile.empty() || path.empty()) {
    error_ = transform().path() + ": TrackBuilder.levelFile \"" + levelFile + "\" names no level file";
    engine::Debug::LogError(error_);
    return false;
  }
  auto data = LoadTrackData(path, &error_);
  if (!data) {
    engine::Debug::LogError("TrackBuilder: " + error_);
    return false;
  }
  return BuildFrom(std::move(*data));
}

bool TrackBuilder::BuildFrom(TrackData data) {
  tried_ = true;
  // Refused before data_ is touched, so the standing track keeps the data it was built from.
  if (built_) {
    engine::Debug::LogError(transform().path() + ": TrackBuilder: the track is already built");
    return false;
  }
  data_ = std::move(data);
  // Comes before the steps that read data_->look, such as BuildRoad for its colours and ApplyLook
  // for sky and fog.
  EnvironmentLook::ApplyCurrent(data_->look);
  path_ = TrackPath(*data_);

  // Everything goes under the level's "Track" child (made here when the scene has none), in the track's space.
  Transform* track = transform().Find("Track");
  if (!track) track = &Child(transform(), "Track")->transform();
  // Must be set before the first step, because the steps dereference trackRoot() without testing
  // it.
  root_ = &track->gameObject();

  BuildRoad();
  BuildCatchZones();
  BuildDecor();
  PlaceGates();
  PlacePickups();
  PlaceRamps();
  PlaceSwaps();
  PlaceObstacles();
  PlacePlatforms();
  PlaceWeather();
  PlaceStartBanner();
  BuildStoryCamera();
  PlaceStart();
  ApplyRules();
  PlaceSkidmarks();
  PlaceRace();
  // Set only after the last step, so Active() does not hand out a half-built track.
  built_ = true;
  if (isActiveAndEnabled()) {
    activeBuilder = this;
    ApplyLook();
  }
  return true;
}

// ---- the road ----------------------------------------------------------------------------------------------------
void TrackBuilder::BuildRoad() {
  const LookDef& look = data_->look;
  // The materials are made once, outside the loop, and shared by all segments.
  auto road = std::make_shared<engine::Material>();
  road->color = look.road;
  road->texture = "UI/Sprites/textures/asphalt";
  auto stripes = std::make_shared<engine::Material>();
  stripes->texture = "UI/Sprites/textures/edge_stripe";
  auto kerbs = std::make_shared<engine::Material>();
  kerbs->texture = "UI/Sprites/textures/kerb";
  auto slab = std::make_shared<engine::Material>();
  slab->vertexColors = true;
  auto rails = std::make_shared<engine::Material>();
  rails->texture = "Textures/Track/rail";
  rails->vertexColors = true;

  RibbonStyle style;
  style.slab = look.slab;
  style.slabDepth = look.slabDepth;
  style.rail = look.rail;

  Transform& parent = Child(*trackRoot(), "Road")->transform();
  const auto& segs = path_.segments();
  const int layer = TrackLayer();
  for (size_t i = 0; i < segs.size(); ++i) {
    const PlacedSegment& s = segs[i];
    // A gap gets neither mesh nor collider, leaving open air to jump. The index still advances, so
    // object names keep matching the path's segment numbers.
    if (s.def.type == SegmentType::Gap) continue;
    // An end needs a cap where the neighbour is a gap or its width differs by more than 1 cm. Two
    // 10 m pieces in a row stay open at the seam; a 10 m piece beside an 8 m one is closed there.
    auto differs = [&](size_t j) {
      return segs[j].def.type == SegmentType::Gap || std::fabs(segs[j].width - s.width) > 0.01f;
    };
    // A closed circuit runs on from its last piece into its first.
    const bool closed = data_->closed;
    bool capStart = i == 0 ? !closed || differs(segs.size() - 1) : differs(i - 1);
    // When joins is 0 or more the last piece gets no end cap, whatever its first piece looks like.
    bool capEnd = i + 1 == segs.size() ? (!closed || differs(0)) && data_->joins < 0 : differs(i + 1);
    SegmentMeshes m = BuildSegmentMeshes(s, style, capStart, capEnd);
    GameObject* seg = Child(parent, "Seg" + Two(static_cast<int>(i)) + "_" + SegmentTypeName(s.def.type));
    seg->layer(layer);
    auto* collider = seg->AddComponent<engine::MeshCollider>();
    collider->friction = 1.0f;
    collider->SetTriangles(std::move(m.colliderVertices), std::move(m.colliderTriangles));
    ShowMesh(seg->transform(), "Asphalt", std::move(m.road), road, layer);
    ShowMesh(seg->transform(), "Stripes", std::move(m.stripes), stripes, layer);
    ShowMesh(seg->transform(), "Kerbs", std::move(m.kerbs), kerbs, layer);
    ShowMesh(seg->transform(), "Slab", std::move(m.slab), slab, layer);
    ShowMesh(seg->transform(), "Rails", std::move(m.rails), rails, layer);
  }
}

// ---- catch zones -------------------------------------------------------------------------------------------------
// Boxes under every stretch of road, a little below it, so a fall is caught within a second or two; one wide box far
// below everything catches whatever flies further. No box may come near any road surface (the lower turns of a
// spiral, a road passing under another): a box that would is moved down below that road.
void TrackBuilder::BuildCatchZones() {
  const auto samples = path_.Sample(2.0f);
  const float depth = data_->catchDepth;
  const float thickness = 6.0f, margin = 14.0f, clearance = 4.0f;
  float lowest = 1e9f;
  Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  for (const RoadFrame& f : samples) {
    lowest = std::min(lowest, f.position.y);
    lo = Vector3::Min(lo, f.position);
    hi = Vector3::Max(hi, f.position);
  }
  catchBoxes_.clear();
  // Takes a footprint and a top height. Example with a catchDepth of 8: a box with its top at 2 is
  // too near a road at 5 passing over it, since 5 is not above 2 + 4, so the top drops to 5 - 8 =
  // -3, and the road is then clear. A catchDepth above the clearance of 4 is what makes each move
  // go downwards and clear the road that caused it.
  auto add = [&](Vector3 bmin, Vector3 bmax, float top) {
    // Push the box down until no road lies within it, `clearance` above it or `clearance` below it (a car on a
    // road just under a box would reach into it).
    for (int guard = 0; guard < 64; ++guard) {
      // A move can bring the box near a road already tested in this pass, so passes repeat until
      // one changes nothing. The guard ends the search after 64 passes.
      bool moved = false;
      for (const RoadFrame& f : samples) {
        // Half the width plus 1 m, used as a square around the sample whatever the road's heading.
        float r = f.width * 0.5f + 1.0f;
        if (f.position.x + r < bmin.x || f.position.x - r > bmax.x || f.position.z + r < bmin.z ||
            f.position.z - r > bmax.z)
          continue;
        if (f.position.y > top + clearance || f.position.y < top - thickness - clearance) continue;
        top = f.position.y - depth;
        moved = true;
      }
      if (!moved) break;
    }
    // Stored as centre and full size, so the centre lies half a thickness below the top.
    catchBoxes_.push_back({{(bmin.x + bmax.x) * 0.5f, top - thickness * 0.5f, (bmin.z + bmax.z) * 0.5f},
                           {bmax.x - bmin.x, thickness, bmax.z - bmin.z}});
  };
  // Stretches of up to 45 m, so a box follows a curve closely instead of filling its inside, while the physics
  // world does not get a box for every few metres of road.
  for (const PlacedSegment& s : path_.segments()) {
    // A 100 m segment gives ceil(2.22) = 3 chunks of about 33 m. Gaps are included here, unlike in
    // BuildRoad, because a missed jump falls right there.
    int chunks = std::max(1, static_cast<int>(std::ceil(s.length / 45.0f)));
    for (int c = 0; c < chunks; ++c) {
      Vector3 bmin{1e9f, 0, 1e9f}, bmax{-1e9f, 0, -1e9f};
      float low = 1e9f;
      for (int k = 0; k <= 6; ++k) {
        // Seven frames from end to end of the chunk; neighbours share their boundary frame. With 3
        // chunks, c = 1 and k = 3 gives 1.5 / 3 = 0.5, the middle of the segment.
        RoadFrame f = s.Frame((c + k / 6.0f) / chunks);
        // Both road edges go into the bounds, so the box covers the full width on curves and not
        // just the centre line.
        for (float side : {-1.0f, 1.0f}) {
          Vector3 e = f.position + f.right * (side * f.width * 0.5f);
          bmin = Vector3::Min(bmin, e);
          bmax = Vector3::Max(bmax, e);
        }
        low = std::min(low, f.position.y);
      }
      bmin = bmin - Vector3{margin, 0, margin};
      bmax = bmax + Vector3{margin, 0, margin};
      add(bmin, bmax, low - depth);
    }
  }
  // The backstop.
  const float wide = 400;
  // Added directly and not through add, so it is never pushed down. Its centre is 45 m under the
  // lowest sample and it is 20 m thick, which puts its top 35 m below; it reaches 400 m past the
  // route on each side.
  catchBoxes_.push_back({{(lo.x + hi.x) * 0.5f, lowest - 45.0f, (lo.z + hi.z) * 0.5f},
                         {hi.x - lo.x + 2 * wide, 20.0f, hi.z - lo.z + 2 * wide}});

  Transform& parent = Child(*trackRoot(), "CatchZones")->transform();
  std::shared_ptr<const engine::Prefab> prefab;
  if (engine::Resources::Exists(prefabs.catchZone, ".json")) prefab = engine::Resources::Load(prefabs.catchZone);
  for (size_t i = 0; i < catchBoxes_.size(); ++i) {
    const CatchBox& b = catchBoxes_[i];
    GameObject* g = nullptr;
    if (prefab) g = engine::Instantiate(*prefab, &parent);
    if (!g) {
      // Without the prefab the zone is put together here: a trigger box with the catch component.
      g = Child(parent, "LostCollider");
      g->AddComponent<engine::BoxCollider>()->isTrigger = true;
      // Logged for the first box only, as the same failure would repeat for each one.
      if (!g->AddComponentByName("LostCollider") && i == 0)
        engine::Debug::LogError("TrackBuilder: no LostCollider component type and no prefab \"" +
                                prefabs.catchZone + "\": falls are not caught in " + data_->file);
    }
    g->name("Catch" + Two(static_cast<int>(i)));
    g->transform().localPosition(b.center);
    // Any rotation or scale of the prefab's root is reset, so the box size below is in the track's
    // units and agrees with catchBoxes().
    g->transform().localRotation({});
    g->transform().localScale({1, 1, 1});
    if (auto* box = g->GetComponentInChildren<engine::BoxCollider>(true)) {
      box->isTrigger = true;
      box->center = {};
      box->size = b.size;
    }
  }
}

// ---- start point and rules -----------------------------------------------------------------------------------------
void TrackBuilder::PlaceStart() {
  // The start lies 6 m into the first segment, or 30% in if that is shorter: a 40 m piece gives t
  // = 0.15, a 10 m piece 0.3. A zero length gives 0 instead of a division by zero. The path must
  // have at least one segment.
  const PlacedSegment& first = path_.segments().front();
  float t = first.length > 0 ? std::min(6.0f, first.length * 0.3f) / first.length : 0.0f;
  RoadFrame f = first.Frame(t);
  Level* level = GetComponent<Level>();
  if (level)
    if (GameObject* start = level->LastKnownPosition.get()) {
      // Raised 5 cm along the road's own up direction. The frame is local to the track, hence the
      // conversion of the point and the root's rotation in front of the frame's.
      start->transform().position(WorldPoint(f.position + f.up * 0.05f));
      start->transform().rotation(trackRoot()->rotation() * f.rotation());
    }
  // Free drive starts the car at a random level's start point: spread those over the free-drive track.
  if (data_->mission.kind == MissionKind::Free && LevelsManager::instance) {
    const auto& levels = LevelsManager::instance->Levels;
    for (size_t i = 0; i < levels.size(); ++i) {
      Level* l = levels[i].get();
      GameObject* start = l ? l->LastKnownPosition.get() : nullptr;
      if (!start) continue;
      // Levels share the spawns in turn: with 2 spawns, levels 0 to 4 get 0, 1, 0, 1, 0. Without
      // spawns all of them get the start computed above.
      RoadFrame spot = data_->spawns.empty() ? f : path_.FrameAt(data_->spawns[i % data_->spawns.size()]);
      start->transform().position(WorldPoint(spot.position + spot.up * 0.05f));
      start->transform().rotation(trackRoot()->rotation() * spot.rotation());
    }
  }
}

void TrackBuilder::ApplyRules() {
  const MissionDef& m = data_->mission;
  if (Level* level = GetComponent<Level>()) {
    level->time = m.time;
    level->isTimedMission = m.timed;
    level->isSurvivalMission = m.kind == MissionKind::Survival;
  }
  // The lap count lives on the shared manager, not on the Level; run_figures::Laps reads it back
  // from there.
  if (m.kind == MissionKind::Laps && LevelsManager::instance) LevelsManager::instance->currentLevelsNumbersOfLaps = m.laps;
}

// ---- the look ------------------------------------------------------------------------------------------------------
void TrackBuilder::ApplyLook() {
  // Render settings and sun belong to the scene, not the level, so they are written anew each time
  // the level is enabled. If no settings are active, a component is added to this level's object.
  const LookDef& look = data_->look;
  engine::RenderSettings* rs = engine::RenderSettings::active();
  if (!rs) rs = gameObject().AddComponent<engine::RenderSettings>();
  rs->ambientColor = look.ambient;
  rs->fog = true;
  rs->fogColor = look.fogColor;
  rs->fogStart = look.fogStart;
  rs->fogEnd = look.fogEnd;
  // A named sky takes precedence; the three-colour gradient is used only without one.
  if (!look.sky.empty()) rs->SetSky(look.sky);
  else rs->SetSky(look.skyTop, look.skyHorizon, look.skyBottom);
  if (engine::Light* sun = engine::Light::sun()) {
    sun->color = look.sun.color;
    sun->intensity = look.sun.intensity;
    sun->transform().rotation(Quaternion::Euler(look.sun.pitch, look.sun.yaw, 0));
  }
}

// ---- scenery -------------------------------------------------------------------------------------------------------
void TrackBuilder::BuildDecor() {
  Transform& parent = Child(*trackRoot(), "Scenery")->transform();
  SceneryBatch batch;
  BuildTrackScenery(batch, *data_, path_);
  BuildTrackWorld(batch, *data_, path_);
  for (size_t i = 0; i < data_->props.size(); ++i)
    BuildProp(parent, batch, data_->props[i], *data_, path_, static_cast<int>(i));
  // Comes last because the calls above only fill the shared batch.
  batch.Build(parent);
}

// ---- the story camera ----------------------------------------------------------------------------------------------
void TrackBuilder::BuildStoryCamera() {
  if (!data_->story) return;
  GameObject* g = Child(*trackRoot(), "StoryCamera");
  auto* cam = g->AddComponent<engine::Camera>();
  cam->depth = 10;  // over the driving camera
  cam->fieldOfView = 55;
  cam->farClipPlane = 1500;
  auto* flight = g->AddComponent<StoryCameraPath>();
  for (const StoryKey& k : data_->story->keys) {
    RoadFrame f = path_.FrameAt(k.place);
    // The camera looks down the route: a key at 120 m with a lookAhead of 30 looks at the point
    // 150 m along.
    RoadFrame ahead = path_.FrameAtDistance(f.distance + data_->story->lookAhead);
    StoryCameraPath::Key key;
    // The height is added along the track's vertical, not the road's up, so banking does not shift
    // the camera sideways. Keys are converted to world space once, here, so moving the track
    // afterwards would not move the flight.
    key.position = WorldPoint(f.position + Vector3{0, k.height, 0});
    key.lookAt = WorldPoint(ahead.position);
    key.time = k.time;
    flight->keys.push_back(key);
  }
  // The mission panel shows the title and description it finds on the story camera.
  auto* mission = g->AddComponent<MissionDescription>();
  // Both languages are stored, with the same fallback to the level's name as in Title().
  mission->titleZh = data_->mission.title.empty() ? data_->name : data_->mission.title.zh;
  mission->titleEn = data_->mission.title.empty() ? data_->name : data_->mission.title.en;
  mission->textZh = data_->mission.text.zh;
  mission->textEn = data_->mission.text.en;
  // Left off until the level's intro needs it; switching it on runs StoryCameraPath::OnEnable,
  // which starts the flight from the beginning.
  g->SetActive(false);
  if (Level* level = GetComponent<Level>()) level->storyCamera = g;
}

// ---- placing prefabs -----------------------------------------------------------------------------------------------
GameObject* TrackBuilder::Place(const std::string& prefab, const RoadFrame& at, const std::string& name) {
  std::shared_ptr<const engine::Prefab> p;
  if (engine::Resources::Exists(prefab, ".json")) p = engine::Resources::Load(prefab);
  if (!p) {
    engine::Debug::LogError("TrackBuilder: " + data_->file + ": the prefab \"" + prefab + "\" is missing; " + name +
                            " is left out");
    return nullptr;
  }
  // Instantiated under the track root, so the frame's local position can be used unchanged.
  GameObject* g = engine::Instantiate(*p, trackRoot());
  if (!g) return nullptr;
  g->name(name);
  g->transform().localPosition(at.position);
  // Only the heading is taken, so a prefab stands upright on slopes and banked road, whereas
  // PlaceStart uses the frame's full rotation.
  g->transform().localRotation(Quaternion::Euler(0, at.heading, 0));
  return g;
}

}  // namespace game
