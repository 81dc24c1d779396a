// The track builder in a running scene: the road a car can stand on, catch zones that never touch the road, the
// start point and time rule handed to the Level, the scene's look, and clear messages for broken files and missing
// prefabs.
#include "game/track/track_builder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/level/level.h"
#include "game/track/story_camera_path.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Json;
using engine::Vector3;

// Each test gets its own Runtime, makes a level object with MakeLevel, and hands the builder data
// that Read has parsed.
class TrackBuilderTest : public ::testing::Test {
 protected:
  // The asset root, log switches and collision matrix are static and outlive a test, so they are
  // set afresh each time.
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    engine::Physics::ResetLayerCollisionMatrix();
    rt = std::make_unique<engine::Runtime>();
    rt->System<engine::PhysicsSystem>();
  }
  void TearDown() override { rt.reset(); }

  // A level object as the gameplay scene has it: a Level with its start point, and the builder.
  TrackBuilder* MakeLevel(Vector3 at = {}) {
    GameObject* level = GameObject::Create("Level9");
    level->transform().position(at);
    GameObject* start = GameObject::Create("StartPoint");
    start->transform().SetParent(&level->transform(), false);
    auto* l = level->AddComponent<Level>();
    // The build moves this object onto the road; StartPointAndTimeRuleGoToTheLevel reads its pose
    // back.
    l->LastKnownPosition = start;
    return level->AddComponent<TrackBuilder>();
  }

  // Goes through the real parser, so test levels obey the rules of level files. The path given
  // here is the name that log messages quote, as MissingPrefabIsNamedAndTheRestStillBuilds
  // expects. Data that is refused records a failure and comes back as an empty TrackData.
  static TrackData Read(const char* json) {
    std::string error;
    auto s = ParseTrackData(Json::parse(json), "levels/test.json", &error);
    EXPECT_TRUE(s) << error;
    return s ? *s : TrackData{};
  }

  std::unique_ptr<engine::Runtime> rt;
};

// One of each shape the builder must handle, about 340 m in all. Tests rely on the order: the gap
// is segment 3. The spiral turns one and a half times while rising 24 m, so a full turn lies on
// average 16 m above the one below, and catch zones have to fit between the two.
constexpr const char* kLevel = R"({
  "name": "Builder test",
  "mission": { "kind": "race", "timed": true, "time": 77 },
  "look": { "sky": "UI/Sprites/sky/sky_sunset", "fog": { "color": "#ff8040", "start": 40, "end": 300 },
            "ambient": "#405060", "sun": { "pitch": 30, "yaw": 90, "intensity": 1.3 } },
  "road": { "width": 10 },
  "segments": [ { "type": "straight", "length": 40 },
                { "type": "curve", "turn": "right", "radius": 25, "angle": 90, "bank": 8 },
                { "type": "ramp", "length": 10, "rise": 1.5 },
                { "type": "gap", "length": 10, "drop": 1.5 },
                { "type": "straight", "length": 30 },
                { "type": "spiral", "turn": "left", "radius": 20, "angle": 540, "rise": 24 },
                { "type": "straight", "length": 20 } ],
  "gates": [ { "segment": 1 }, { "segment": 6 } ]
})";

TEST_F(TrackBuilderTest, TheRoadHoldsACarWhereverItIsAndNowhereElse) {
  // Away from the origin on purpose: path frames are relative to the level, so a missed WorldPoint
  // conversion would show.
  TrackBuilder* b = MakeLevel({100, 40, -30});
  ASSERT_TRUE(b->BuildFrom(Read(kLevel)));
  // Gives the physics system a frame with the new colliders before the rays are cast.
  rt->RunFrame(0.02);
  int hits = 0;
  for (const RoadFrame& f : b->path().Sample(3.0f)) {
    if (f.up.y < 0.5f) continue;  // the spiral is fine; only steep or upside-down road is skipped
    // The ray runs from 6 m above the road to 6 m below it. On the spiral it starts under the next
    // turn up, some 16 m higher, and so can't hit the wrong stretch.
    Vector3 top = b->WorldPoint(f.position + Vector3{0, 6, 0});
    engine::RaycastHit hit;
    // Catch zones are triggers; if they counted as hits, the gap could seem to have ground.
    bool got = engine::Physics::Raycast(top, Vector3::down(), hit, 12, engine::Physics::DefaultRaycastLayers,
                                        engine::QueryTriggerInteraction::Ignore);
    if (f.air) {
      const PlacedSegment& gap = b->path().segments()[3];
      // The first and last metre of the gap are left out, since the neighbouring road ends there;
      // of its 10 m the middle 8 are checked.
      if (f.distance < gap.startDistance + 1 || f.distance > gap.startDistance + gap.length - 1) continue;
      EXPECT_FALSE(got) << "nothing to stand on over the gap at " << f.distance << " m";
      continue;
    }
    ASSERT_TRUE(got) << "no road at " << f.distance << " m";
    EXPECT_NEAR(hit.point.y, b->WorldPoint(f.position).y, 0.25f) << "at " << f.distance << " m";
    ++hits;
  }
  // Guards against the loop skipping nearly everything: samples 3 m apart give over a hundred on
  // this track.
  EXPECT_GT(hits, 50);
  // Beside the road there is nothing but air down to the catch zones.
  RoadFrame f = b->path().FrameAtDistance(20);
  // The first straight is 10 m wide, so this is 7 m from its middle and 3 m up; the 6 m ray ends 3
  // m below the road.
  Vector3 aside = b->WorldPoint(f.At(f.width * 0.5f + 2, 3));
  EXPECT_FALSE(engine::Physics::Raycast(aside, Vector3::down(), 6, engine::Physics::DefaultRaycastLayers,
                                        engine::QueryTriggerInteraction::Ignore));
}

TEST_F(TrackBuilderTest, CatchZonesLieUnderTheRoadAndNeverReachIt) {
  TrackBuilder* b = MakeLevel();
  ASSERT_TRUE(b->BuildFrom(Read(kLevel)));
  // The loops below would prove little on an empty or tiny set.
  ASSERT_GT(b->catchBoxes().size(), 3u);
  const auto samples = b->path().Sample(1.0f);
  for (const auto& box : b->catchBoxes()) {
    Vector3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
    for (const RoadFrame& f : samples) {
      // Only zones whose footprint holds this point of the road's middle line matter; height is
      // judged separately, because on the spiral a zone may well lie above a lower turn.
      bool insideXZ = f.position.x >= lo.x && f.position.x <= hi.x && f.position.z >= lo.z && f.position.z <= hi.z;
      if (!insideXZ) continue;
      // A car (up to 3 m tall) on the road is never inside a catch zone.
      EXPECT_TRUE(f.position.y > hi.y + 3.0f || f.position.y + 3.0f < lo.y)
          << "road at " << f.distance << " m (height " << f.position.y << ") meets a catch zone " << lo.y << "…"
          << hi.y;
    }
  }
  // Every stretch of road, gaps included, has a catch zone not far below it.
  for (const RoadFrame& f : samples) {
    // Stays this large when no zone lies below, so a missing zone fails the same check as one that
    // is too deep.
    float nearest = 1e9f;
    for (const auto& box : b->catchBoxes()) {
      Vector3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
      if (f.position.x < lo.x || f.position.x > hi.x || f.position.z < lo.z || f.position.z > hi.z) continue;
      // Measured from the zone's top, where a falling car first meets it; zones above this stretch
      // don't count.
      if (hi.y < f.position.y) nearest = std::min(nearest, f.position.y - hi.y);
    }
    EXPECT_LT(nearest, 60.0f) << "a fall at " << f.distance << " m is caught too late";
  }
  // The zones are in the scene as triggers.
  GameObject* zones = b->trackRoot()->Find("CatchZones") ? &b->trackRoot()->Find("CatchZones")->gameObject() : nullptr;
  ASSERT_NE(zones, nullptr);
  auto boxes = zones->GetComponentsInChildren<engine::BoxCollider>();
  ASSERT_EQ(boxes.size(), b->catchBoxes().size());
  // As triggers they notice a falling car without giving it something to land on.
  for (auto* c : boxes) EXPECT_TRUE(c->isTrigger);
}

// The expected rule is kLevel's mission: a timed race of 77 seconds. The build itself fills in the
// Level, with no frame run in between.
TEST_F(TrackBuilderTest, StartPointAndTimeRuleGoToTheLevel) {
  TrackBuilder* b = MakeLevel({0, 40, 0});
  ASSERT_TRUE(b->BuildFrom(Read(kLevel)));
  Level* level = b->GetComponent<Level>();
  EXPECT_FLOAT_EQ(level->time, 77);
  EXPECT_TRUE(level->isTimedMission);
  EXPECT_FALSE(level->isSurvivalMission);
  Vector3 start = level->LastKnownPosition->transform().position();
  // The level stands at 40 and its road begins at height 0 within it; the start point sits 0.05 m
  // above that.
  EXPECT_NEAR(start.y, 40.05f, 1e-3f);  // on the road surface
  EXPECT_NEAR(start.x, 0, 1e-3f);
  EXPECT_GT(start.z, 1.0f);             // a few metres into the first straight
  EXPECT_LT(start.z, 10.0f);
  Vector3 facing = level->LastKnownPosition->transform().forward();
  EXPECT_NEAR(facing.z, 1, 1e-4f);
}

// The settings and the light are made before the build, which finds them in the scene and writes
// the look into them.
TEST_F(TrackBuilderTest, SwitchingTheLevelOnSetsItsLook) {
  GameObject* scene = GameObject::Create("Scene");
  auto* rs = scene->AddComponent<engine::RenderSettings>();
  GameObject* sunObj = GameObject::Create("Sun");
  auto* sun = sunObj->AddComponent<engine::Light>();
  TrackBuilder* b = MakeLevel();
  ASSERT_TRUE(b->BuildFrom(Read(kLevel)));
  EXPECT_EQ(rs->sky, "UI/Sprites/sky/sky_sunset");
  EXPECT_FLOAT_EQ(rs->fogStart, 40);
  EXPECT_FLOAT_EQ(rs->fogEnd, 300);
  EXPECT_NEAR(rs->fogColor.r, 1.0f, 1e-3f);
  // The last pair of "#405060" is blue: 0x60 is 96, and 96 / 255 is about 0.376.
  EXPECT_NEAR(rs->ambientColor.b, 0x60 / 255.0f, 1e-3f);
  EXPECT_FLOAT_EQ(sun->intensity, 1.3f);
  // A pitch of 30 degrees gives y = -sin 30 = -0.5, and with a yaw of 90 x = cos 30, about 0.87;
  // both limits leave a little slack.
  EXPECT_LT(sun->direction().y, -0.45f);  // shining down at 30 degrees
  EXPECT_GT(sun->direction().x, 0.8f);    // towards the east
  // Another look in between, then this level again: its look comes back.
  rs->fogStart = 5;
  // Switching the object back on must apply the look again without a second build.
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(rs->fogStart, 40);
}

TEST_F(TrackBuilderTest, StoryCameraFliesOverTheRouteAndWaitsOff) {
  TrackData data = Read(R"({
    "name": "Story", "mission": { "text": { "zh": "看路线", "en": "Watch the route" } },
    "segments": [ { "type": "straight", "length": 100 }, { "type": "curve", "turn": "left", "radius": 30, "angle": 90 } ],
    "gates": [ { "segment": 1 } ],
    "story": { "keys": [ { "segment": 0, "at": 0, "height": 25, "time": 0 }, { "segment": 1, "at": 1, "height": 10, "time": 5 } ] }
  })");
  TrackBuilder* b = MakeLevel();
  ASSERT_TRUE(b->BuildFrom(data));
  Level* level = b->GetComponent<Level>();
  ASSERT_TRUE(level->storyCamera);
  // Built switched off, so that the flight begins only when the object is switched on.
  EXPECT_FALSE(level->storyCamera->activeSelf());
  // The file gives the text in two languages; the English one is expected here.
  EXPECT_EQ(b->MissionText(), "Watch the route");
  level->storyCamera->SetActive(true);
  auto* flight = level->storyCamera->GetComponent<StoryCameraPath>();
  ASSERT_NE(flight, nullptr);
  // No frame has run since the switch, so the camera must already be at its first key, 25 m above
  // the start.
  Vector3 first = level->storyCamera->transform().position();
  EXPECT_NEAR(first.y, 25, 1e-3f);
  // A second longer than the last key's time, to show that the camera stops there and doesn't fly
  // on.
  rt->Advance(6.0);
  Vector3 last = level->storyCamera->transform().position();
  RoadFrame end = b->path().segments()[1].Frame(1);
  EXPECT_NEAR(last.x, end.position.x, 0.1f);
  // Key heights count from the road at that place, not from the level's origin.
  EXPECT_NEAR(last.y, end.position.y + 10, 0.1f);
  EXPECT_GT(flight->elapsed(), flight->duration());
}

TEST_F(TrackBuilderTest, BrokenFileIsLoggedWithFileAndKeyAndBuildsNothing) {
  engine::Debug::Capture log;
  TrackBuilder* b = MakeLevel();
  // Build reads the file named here, unlike BuildFrom, which takes data that is already parsed.
  b->levelFile = "levels/no_such_level";
  EXPECT_FALSE(b->Build());
  EXPECT_FALSE(b->built());
  EXPECT_TRUE(log.Contains("no_such_level.json: cannot be read")) << b->error();
  // A failed build must not leave a half-made track under the level.
  EXPECT_EQ(b->transform().Find("Track"), nullptr);
}

TEST_F(TrackBuilderTest, MissingPrefabIsNamedAndTheRestStillBuilds) {
  engine::Debug::Capture log;
  TrackBuilder* b = MakeLevel();
  TrackData data = Read(kLevel);
  data.pickups.push_back({PickupKind::Health, {4, 0.5f, 0}});
  // The prefab names are static and shared by every builder. They are put back right after the
  // build, before the first ASSERT, so a failure can't pass the wrong names on to later tests.
  const TrackPrefabs saved = TrackBuilder::prefabs;
  TrackBuilder::prefabs.healthKit = "Level/NoSuchKit";
  TrackBuilder::prefabs.gate = "Level/NoSuchGate";
  bool ok = b->BuildFrom(data);
  TrackBuilder::prefabs = saved;
  ASSERT_TRUE(ok);
  EXPECT_TRUE(log.Contains("levels/test.json: the prefab \"Level/NoSuchKit\" is missing; HealthKit00 is left out"));
  EXPECT_TRUE(log.Contains("the prefab \"Level/NoSuchGate\" is missing; Gate00 is left out"));
  EXPECT_NE(b->trackRoot()->Find("Road"), nullptr);
  EXPECT_TRUE(b->built());
  // Leaving out a piece doesn't count as a failed build: the track still becomes the active one.
  EXPECT_EQ(TrackBuilder::Active(), b);
}

}  // namespace
}  // namespace game
