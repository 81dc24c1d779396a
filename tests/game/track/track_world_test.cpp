// The worlds below the tracks: every shipped level has one and builds it, the same on every load; a level without
// one adds nothing.
#include "game/track/track_world.h"

#include <gtest/gtest.h>

#include "engine/core/prefab.h"

namespace game {
namespace {

TEST(TrackWorldTest, EveryShippedLevelStandsOverAWorld) {
  for (const char* file : {"levels/level1", "levels/level2", "levels/level3", "levels/level4", "levels/level5",
                           "levels/level6", "levels/level7", "levels/free"}) {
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
