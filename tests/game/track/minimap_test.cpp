// The minimap's finish mark on the shipped levels: on a race it sits where the finish gate stands, on a lap level at
// the lap line, across the road; a survival level, which ends with the clock, has none.
#include "game/track/minimap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../game_fixture.h"
#include "game/track/autoplay_run.h"

namespace game {
namespace {

class MinimapTest : public testing::GameTest {};

TEST_F(MinimapTest, TheFinishMarkStandsWhereTheLevelEnds) {
  struct Case {
    int level;
    const char* endsAt;  // the object the mark belongs under, or nullptr for none
  };
  for (const Case& c : {Case{1, "FinishGate"}, Case{13, "FinishGate"}, Case{9, "LapLine"}, Case{14, "LapLine"},
                        Case{6, nullptr}}) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(StartLevel(c.level));
    for (int i = 0; i < 3; ++i) Frame();
    auto* map = engine::Objects::FindObjectOfType<Minimap>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->Layout(map->rectTransform()->rect()));
    if (!c.endsAt) {
      EXPECT_FALSE(map->finish().has_value());
      continue;
    }
    ASSERT_TRUE(map->finish().has_value());
    engine::GameObject* end = engine::Objects::Find(c.endsAt);
    ASSERT_NE(end, nullptr);
    const engine::Vector2 expected = map->MapPoint(end->transform().position());
    const Minimap::Finish& mark = *map->finish();
    EXPECT_NEAR(mark.at.x, expected.x, 0.5f);
    EXPECT_NEAR(mark.at.y, expected.y, 0.5f);
    // Across the road: square to the line's direction through the mark.
    float best = 1e30f;
    engine::Vector2 along{0, 0};
    for (const auto& run : map->runs())
      for (size_t i = 0; i + 1 < run.size(); ++i) {
        const engine::Vector2 d = run[i] - mark.at;
        const float dist = d.x * d.x + d.y * d.y;
        if (dist < best) best = dist, along = run[i + 1] - run[i];
      }
    const float len = std::sqrt(along.x * along.x + along.y * along.y);
    ASSERT_GT(len, 0.0f);
    EXPECT_LT(std::fabs((along.x * mark.across.x + along.y * mark.across.y) / len), 0.2f);
    EXPECT_NEAR(mark.across.x * mark.across.x + mark.across.y * mark.across.y, 1.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace game
