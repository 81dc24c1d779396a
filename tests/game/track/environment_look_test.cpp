// The worlds' looks from the shipped "levels/environments.json" laid over a shipped level's look.
#include "game/track/environment_look.h"

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Lays each world's look over looks loaded from real level files and checks which fields change
// and which stay. Worlds are numbered from 1 in Apply, while Load returns them in a vector counted
// from 0. LevelLook reports a failed load as a test failure and returns a default look, so the
// caller never dereferences a missing level.
class EnvironmentLookTest : public GameTest {
 protected:
  LookDef LevelLook(int n) {
    std::string error;
    auto data = LoadTrackData(LevelFilePath("levels/level" + std::to_string(n)), &error);
    EXPECT_TRUE(data) << error;
    return data ? data->look : LookDef{};
  }
};

TEST_F(EnvironmentLookTest, TheFirstWorldKeepsEachLevelsLookAndTheOthersLayTheirsOver) {
  std::string error;
  auto worlds = EnvironmentLook::Load(&error);
  ASSERT_EQ(worlds.size(), 3u) << error;
  // World 1 brings no look of its own, which is why applying it below must leave the level's sky
  // and fog as they were.
  EXPECT_FALSE(worlds[0].hasLook);
  ASSERT_TRUE(worlds[1].hasLook && worlds[2].hasLook);

  const LookDef own = LevelLook(1);
  LookDef kept = own;
  EnvironmentLook::Apply(1, kept);
  EXPECT_EQ(kept.sky, own.sky);
  EXPECT_EQ(kept.fogColor, own.fogColor);

  for (int world : {2, 3}) {
    SCOPED_TRACE(world);
    LookDef look = own;
    EnvironmentLook::Apply(world, look);
    // World 2 is found at index 1 and world 3 at index 2.
    const LookDef& w = worlds[static_cast<size_t>(world - 1)].look;
    EXPECT_EQ(look.sky, w.sky);
    EXPECT_NE(look.sky, own.sky);
    EXPECT_EQ(look.fogColor, w.fogColor);
    EXPECT_EQ(look.ambient, w.ambient);
    EXPECT_EQ(look.sun.color, w.sun.color);
    EXPECT_EQ(look.slab, w.slab);
    EXPECT_EQ(look.accent, w.accent);
    EXPECT_EQ(look.pillarSpacing, own.pillarSpacing) << "the level's own scenery stays";
  }
  LookDef snowy = own;
  EnvironmentLook::Apply(3, snowy);
  EXPECT_EQ(snowy.weather, Weather::Snow);
  EXPECT_GT(snowy.lampSpacing, 0.0f) << "a night world lights the road";
  LookDef sunset = LevelLook(5);  // the storm level keeps its rain in a world that names no weather
  // World 3 replaced the weather with snow above, but here level 5's rain must come through.
  EnvironmentLook::Apply(2, sunset);
  EXPECT_EQ(sunset.weather, Weather::Rain);

  LookDef unknown = own;
  // There are only three worlds, so number 9 matches none and the look stays as it was.
  EnvironmentLook::Apply(9, unknown);
  EXPECT_EQ(unknown.sky, own.sky);
}

TEST_F(EnvironmentLookTest, ABrokenFileIsNamedAndChangesNothing) {
  // The path is static and shared by later tests, so it is put back at the end. The checks in
  // between are EXPECTs, which do not return early and skip that step.
  const std::string saved = EnvironmentLook::file;
  EnvironmentLook::file = "levels/no_such_worlds";
  std::string error;
  EXPECT_TRUE(EnvironmentLook::Load(&error).empty());
  EXPECT_NE(error.find("levels/no_such_worlds"), std::string::npos) << error;
  LookDef look = LevelLook(2);
  const LookDef before = look;
  EnvironmentLook::Apply(2, look);
  EXPECT_EQ(look.sky, before.sky);
  EnvironmentLook::file = saved;
}

}  // namespace
}  // namespace game::testing
