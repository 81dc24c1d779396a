// The worlds below the tracks: every shipped level has one and builds it, the same on every load; a level without
// one adds nothing.
#include "game/track/track_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefab.h"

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
    if (file == "levels/level4") {
      // Tightrope floats over a snow-white void: the heaviest scene of the window keeps its frame budget.
      EXPECT_EQ(data->look.world, World::None);
      continue;
    }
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
