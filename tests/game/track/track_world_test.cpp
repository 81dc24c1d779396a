// The worlds below the tracks: every shipped level has one and builds it, the same on every load, as a few big
// vertex-lit meshes without shadows; a level without one adds nothing.
#include "game/track/track_world.h"

#include <gtest/gtest.h>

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
