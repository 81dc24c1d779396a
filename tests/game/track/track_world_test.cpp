// The worlds below the tracks: every shipped level has one and builds it, the same on every load, as a few big
// vertex-lit meshes without shadows; a level without one adds nothing.
#include "game/track/track_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace game {
namespace {

TEST(TrackWorldTest, EveryShippedLevelStandsOverAWorld) {
  std::vector<std::string> files{"levels/free"};
  for (int n = 1; n <= 15; ++n) files.push_back("levels/level" + std::to_string(n));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    std::string error;
    auto data = LoadTrackData(LevelFilePath(file), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_NE(data->look.world, World::None);
    TrackPath path(*data);
    SceneryBatch a, b;
    int pieces = BuildTrackWorld(a, *data, path);
    EXPECT_GT(pieces, 10) << "a floor and something standing on it";
    EXPECT_EQ(BuildTrackWorld(b, *data, path), pieces) << "the same world on every load";
    EXPECT_EQ(a.pieces(), b.pieces());

    // Whatever the world, it is drawn the cheap way: lit per vertex and no shadows either way.
    engine::Runtime rt;
    engine::GameObject* root = engine::GameObject::Create("Root");
    EXPECT_GT(a.Build(root->transform()), 0);
    for (engine::Transform* child : root->transform().children()) {
      const auto* r = child->gameObject().GetComponent<engine::MeshRenderer>();
      ASSERT_NE(r, nullptr);
      const engine::Material& m = *r->sharedMaterial;
      EXPECT_TRUE(m.vertexLit) << child->gameObject().name();
      EXPECT_FALSE(m.castShadows) << child->gameObject().name();
      EXPECT_FALSE(m.receiveShadows) << child->gameObject().name();
    }
  }
}

TEST(TrackWorldTest, NothingOnTheSeaReachesUpToTheRoad) {
  // Islands may lie right under the track: their hills, rocks, palms and lighthouses stay well below its lowest
  // stretch, so nothing pokes up through the slab (the slab hangs a few metres under the road).
  for (int n = 1; n <= 15; ++n) {
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    std::string error;
    auto data = LoadTrackData(LevelFilePath("levels/level" + std::to_string(n)), &error);
    ASSERT_TRUE(data) << error;
    if (data->look.world != World::Sea) continue;
    SCOPED_TRACE(n);
    TrackPath path(*data);
    float lowest = 1e30f;
    for (const RoadFrame& f : path.Sample(2.0f)) lowest = std::min(lowest, f.position.y);
    SceneryBatch batch;
    BuildTrackWorld(batch, *data, path);
    engine::Runtime rt;
    engine::GameObject* root = engine::GameObject::Create("Root");
    batch.Build(root->transform());
    float highest = -1e30f;
    for (engine::Transform* child : root->transform().children()) {
      const auto* filter = child->gameObject().GetComponent<engine::MeshFilter>();
      ASSERT_TRUE(filter && filter->sharedMesh());
      for (engine::Vector3 v : filter->sharedMesh()->vertices())
        highest = std::max(highest, child->TransformPoint(v).y);
    }
    EXPECT_LT(highest, lowest - 15) << "the world reaches " << highest << " under a road as low as " << lowest;
  }
}

TEST(TrackWorldTest, NothingInAnyWorldRisesIntoTheRoadsCorridor) {
  // Towers, mesas and peaks may stand under the track, and canyon walls and landmarks rise over the road out beside
  // it; but within 60 m of the road (across the ground) every part of the world stays 15 m under it, so no roof,
  // spire or summit pokes into the drive or blocks the view of the road ahead.
  constexpr float kCorridor = 60, kClearance = 15, kCell = 60;
  for (int n = 1; n <= 15; ++n) {
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    std::string error;
    auto data = LoadTrackData(LevelFilePath("levels/level" + std::to_string(n)), &error);
    ASSERT_TRUE(data) << error;
    SCOPED_TRACE(n);
    TrackPath path(*data);
    // The road's samples by square of ground, so each vertex looks only at the road near it.
    std::map<std::pair<int, int>, std::vector<engine::Vector3>> road;
    auto cell = [&](float v) { return static_cast<int>(std::floor(v / kCell)); };
    for (const RoadFrame& f : path.Sample(4.0f)) road[{cell(f.position.x), cell(f.position.z)}].push_back(f.position);
    SceneryBatch batch;
    BuildTrackWorld(batch, *data, path);
    engine::Runtime rt;
    engine::GameObject* root = engine::GameObject::Create("Root");
    batch.Build(root->transform());
    // The road beside `v` that it rises too close to, if any.
    auto intrudes = [&](engine::Vector3 v) -> const engine::Vector3* {
      for (int i = cell(v.x) - 1; i <= cell(v.x) + 1; ++i)
        for (int k = cell(v.z) - 1; k <= cell(v.z) + 1; ++k) {
          auto it = road.find({i, k});
          if (it == road.end()) continue;
          for (const engine::Vector3& r : it->second)
            if (std::hypot(v.x - r.x, v.z - r.z) < kCorridor && v.y > r.y - kClearance) return &r;
        }
      return nullptr;
    };
    int faults = 0;
    for (engine::Transform* child : root->transform().children()) {
      const auto* filter = child->gameObject().GetComponent<engine::MeshFilter>();
      ASSERT_TRUE(filter && filter->sharedMesh());
      for (engine::Vector3 local : filter->sharedMesh()->vertices()) {
        const engine::Vector3 v = child->TransformPoint(local);
        const engine::Vector3* r = intrudes(v);
        if (r && faults++ < 5)
          ADD_FAILURE() << "the world reaches " << v.y << " at (" << v.x << ", " << v.z << "), beside a road at " << r->y;
      }
    }
    EXPECT_EQ(faults, 0);
  }
}

TEST(TrackWorldTest, ALevelWithoutAWorldAddsNothing) {
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  std::string error;
  auto data = LoadTrackData(LevelFilePath("levels/level1"), &error);
  ASSERT_TRUE(data) << error;
  data->look.world = World::None;
  SceneryBatch batch;
  EXPECT_EQ(BuildTrackWorld(batch, *data, TrackPath(*data)), 0);
  EXPECT_EQ(batch.pieces(), 0);
}

}  // namespace
}  // namespace game
