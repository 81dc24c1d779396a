// The shipped levels (assets/levels): each one reads, is fair to drive (a run-up before every jump, roads that keep
// apart, catch zones that never reach the road) and together they make the set the game promises.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/core.h"
#include "engine/physics/physics_system.h"
#include "game/level/level.h"
#include "game/state/level_catalog.h"
#include "game/track/track_builder.h"
#include "game/track/track_data.h"
#include "game/track/track_path.h"

namespace game {
namespace {

using engine::Vector3;

const char* const kLevels[] = {"levels/level1",  "levels/level2",  "levels/level3",  "levels/level4",
                               "levels/level5",  "levels/level6",  "levels/level7",  "levels/level8",
                               "levels/level9",  "levels/level10", "levels/level11", "levels/level12",
                               "levels/level13", "levels/level14", "levels/level15", "levels/free"};

TrackData Load(const std::string& level) {
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  std::string error;
  auto data = LoadTrackData(LevelFilePath(level), &error);
  EXPECT_TRUE(data) << error;
  return data ? *data : TrackData{};
}

// A car needs room to reach a jump's speed: from every place it can start from (the start, each gate's respawn
// point) to the next lip, at a modest 4 m/s² of acceleration, plus a margin.
TEST(LevelFilesTest, EveryJumpHasARunUpFromWhereverTheCarStarts) {
  for (const char* level : kLevels) {
    TrackData data = Load(level);
    TrackPath path(data);
    std::vector<float> starts = {std::min(6.0f, path.segments().front().length * 0.3f)};
    for (const GateDef& g : data.gates) starts.push_back(path.FrameAt(g.place).distance);
    const auto& segs = path.segments();
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
      if (segs[i].def.type != SegmentType::Ramp || segs[i + 1].def.type != SegmentType::Gap) continue;
      const float lip = segs[i].startDistance + segs[i].length;
      const float v = JumpSpeedKmh(path, static_cast<int>(i)) / 3.6f;
      const float runUp = v * v / (2 * 4.0f) + 10.0f;
      float from = -1;
      for (float s : starts)
        if (s < lip) from = std::max(from, s);
      ASSERT_GE(from, 0) << level;
      EXPECT_GE(lip - from, runUp) << level << ": the jump at segment " << i << " (" << v * 3.6f
                                   << " km/h) is only " << lip - from << " m from a start point";
      // And the jump it plans clears the gap (the landing starts beyond it).
      EXPECT_GT(v * 3.6f, 40.0f) << level << ": segment " << i;
    }
  }
}

// Each jump's throw, at the speed the driver plans and a little slower or faster, clears the gap and comes down on
// the landing's steady grade at a shallow angle (a steep landing crushes the springs and throws the car).
TEST(LevelFilesTest, JumpsComeDownOnTheirLandings) {
  for (const char* level : kLevels) {
    TrackData data = Load(level);
    TrackPath path(data);
    const auto& segs = path.segments();
    for (size_t i = 0; i + 2 < segs.size(); ++i) {
      if (segs[i].def.type != SegmentType::Ramp || segs[i + 1].def.type != SegmentType::Gap) continue;
      ASSERT_EQ(segs[i + 2].def.type, SegmentType::Landing) << level << ": the jump at " << i << " has no landing";
      const RoadFrame lip = segs[i].Frame(1);
      const Vector3 ahead = TrackPose{lip.position, lip.heading}.forward();
      const float theta = std::atan(RampLipGrade(segs[i].def)) * 0.9f;
      const PlacedSegment& landing = segs[i + 2];
      const float gapEnd = Vector3::Dot(landing.start.position - lip.position, ahead);
      for (float k : {0.92f, 1.0f, 1.08f}) {
        const float v = JumpSpeedKmh(path, static_cast<int>(i)) / 3.6f * k;
        auto flight = [&](float x) {
          return std::tan(theta) * x - 9.81f * x * x / (2 * v * v * std::cos(theta) * std::cos(theta));
        };
        // Walk down the landing until the car's path meets it.
        float touch = -1, surfaceSlope = 0;
        for (int n = 0; n < 200 && touch < 0; ++n) {
          RoadFrame a = landing.Frame(n / 200.0f), b = landing.Frame((n + 1) / 200.0f);
          float xa = Vector3::Dot(a.position - lip.position, ahead), xb = Vector3::Dot(b.position - lip.position, ahead);
          if (flight(xb) <= b.position.y - lip.position.y) {
            touch = xb;
            surfaceSlope = (b.position.y - a.position.y) / (xb - xa);
          }
        }
        ASSERT_GT(touch, 0) << level << ": the car flies past the landing of segment " << i + 2;
        EXPECT_GT(touch, gapEnd + 0.5f) << level << ": at " << v * 3.6f << " km/h the car falls short of " << i + 2;
        const float descent = (flight(touch + 0.05f) - flight(touch)) / 0.05f;
        const float angle = (std::atan(surfaceSlope) - std::atan(descent)) * 180 / 3.14159265f;
        EXPECT_LT(angle, 10.0f) << level << ": at " << v * 3.6f << " km/h the car comes down at " << angle
                               << " degrees onto segment " << i + 2;
      }
    }
  }
}

// Two stretches of road never meet: where they pass each other they keep clear sideways or are far enough apart in
// height for a car to pass under (slab, car and room).
TEST(LevelFilesTest, RoadsKeepApart) {
  for (const char* level : kLevels) {
    TrackData data = Load(level);
    TrackPath path(data);
    auto samples = path.Sample(2.0f);
    const float length = path.length();
    for (size_t a = 0; a < samples.size(); ++a)
      for (size_t b = a + 1; b < samples.size(); ++b) {
        const RoadFrame& p = samples[a];
        const RoadFrame& q = samples[b];
        float along = q.distance - p.distance;
        if (data.closed) along = std::min(along, length - along);
        // Neighbours along the road (and the far corners of a wide plateau) are the same stretch of road.
        if (along < 40 + (p.width + q.width) * 0.5f || p.air || q.air) continue;
        // A road that joins an earlier piece on purpose meets it there.
        if (data.joins >= 0 && q.distance >= path.segments().back().startDistance &&
            p.distance <= path.segments()[static_cast<size_t>(data.joins)].startDistance +
                              path.segments()[static_cast<size_t>(data.joins)].length)
          continue;
        // Ground distance between the two cross-sections of road (each a line across the road).
        auto gapBetween = [](const RoadFrame& u, const RoadFrame& w) {
          float best = 1e9f;
          for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
              Vector3 a = u.At(u.width * (i / 8.0f - 0.5f)), b = w.At(w.width * (j / 8.0f - 0.5f));
              best = std::min(best, std::hypot(a.x - b.x, a.z - b.z));
            }
          return best;
        };
        float dx = p.position.x - q.position.x, dz = p.position.z - q.position.z;
        if (std::sqrt(dx * dx + dz * dz) > (p.width + q.width) * 0.5f + 4) continue;  // far apart anyway
        float apart = gapBetween(p, q);
        float high = std::fabs(p.position.y - q.position.y);
        EXPECT_TRUE(apart > 3.0f || high > 7.0f)
            << level << ": the road at " << p.distance << " m and at " << q.distance << " m meet (" << apart
            << " m apart, " << high << " m in height)";
      }
  }
}

TEST(LevelFilesTest, CatchZonesNeverReachTheRoad) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  for (const char* level : kLevels) {
    engine::Runtime rt;
    rt.System<engine::PhysicsSystem>();
    engine::GameObject* obj = engine::GameObject::Create("Level");
    auto* b = obj->AddComponent<TrackBuilder>();
    ASSERT_TRUE(b->BuildFrom(Load(level))) << level;
    const auto samples = b->path().Sample(1.0f);
    for (const auto& box : b->catchBoxes()) {
      Vector3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
      for (const RoadFrame& f : samples) {
        if (f.position.x < lo.x || f.position.x > hi.x || f.position.z < lo.z || f.position.z > hi.z) continue;
        EXPECT_TRUE(f.position.y > hi.y + 3.0f || f.position.y + 3.0f < lo.y)
            << level << ": a catch zone reaches the road at " << f.distance << " m";
      }
    }
  }
}

// What the seven levels promise together.
TEST(LevelFilesTest, TheSetHasEverythingOnce) {
  int timed = 0, untimed = 0, survival = 0, laps = 0, stories = 0, kits = 0, swaps = 0, rampCameras = 0;
  std::set<std::string> skies;
  for (int n = 1; n <= 7; ++n) {
    TrackData data = Load("levels/level" + std::to_string(n));
    (data.mission.timed ? timed : untimed)++;
    survival += data.mission.kind == MissionKind::Survival;
    laps += data.mission.kind == MissionKind::Laps;
    stories += data.story.has_value();
    if (data.story) {
      EXPECT_FALSE(data.mission.text.empty()) << n;
    }
    kits += static_cast<int>(data.pickups.size());
    swaps += static_cast<int>(data.swaps.size());
    for (const SegmentDef& s : data.segments) rampCameras += s.type == SegmentType::Ramp && s.camera;
    skies.insert(data.look.sky);
    EXPECT_FALSE(data.mission.title.zh.empty()) << n;
    EXPECT_FALSE(data.mission.title.en.empty()) << n;
  }
  EXPECT_GE(timed, 1);
  EXPECT_GE(untimed, 1);
  EXPECT_EQ(survival, 1);
  EXPECT_EQ(laps, 1);
  EXPECT_GE(stories, 2);
  EXPECT_GE(kits, 1);
  EXPECT_EQ(swaps, 1);
  EXPECT_GE(rampCameras, 1);
  EXPECT_EQ(skies.size(), 7u) << "every level has its own sky";
  TrackData free = Load("levels/free");
  EXPECT_EQ(free.mission.kind, MissionKind::Free);
  bool loop = false;
  for (const PropDef& p : free.props) loop |= p.kind == PropKind::Ring;
  EXPECT_TRUE(loop) << "free drive has its loop arch";
  EXPECT_GE(free.spawns.size(), 7u) << "a spot on the plateau for every level's start point";
}

// Each level's time rule lives in its level file alone: the gameplay scene's Level objects leave it out (a copy
// there would silently lose to the file), and every numbered level file is one the catalogue counts.
TEST(LevelFilesTest, TimeRulesLiveInTheLevelFilesAlone) {
  const std::string file = std::string(VAULTER_ASSET_DIR) + "/scenes/Vaulter_Levels.json";
  std::ifstream in(file);
  engine::Json scene = engine::Json::parse(in);
  int levelsInScene = 0;
  std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
    for (const engine::Json& c : node.value("components", engine::Json::array())) {
      if (c.value("type", "") != "Level") continue;
      ++levelsInScene;
      for (const char* key : {"time", "isTimedMission", "isSurvivalMission"})
        EXPECT_FALSE(c.contains(key)) << node.value("name", "") << " repeats \"" << key << "\" of its level file";
    }
    for (const engine::Json& child : node.value("children", engine::Json::array())) walk(child);
  };
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  for (const engine::Json& o : scene["objects"]) walk(o);
  EXPECT_EQ(levelsInScene, LevelCatalog::LastLevel()) << "every numbered level has its place in the scene";
}

}  // namespace
}  // namespace game
