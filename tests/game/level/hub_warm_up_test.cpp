// The hub's warm-up during the start bar, on the shipped hub panel template.
#include "game/level/hub_warm_up.h"

#include <algorithm>

#include "engine/ui/sprite.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Steps the warm-up to its end, once on the default template and once on a name that does not
// exist, then looks at the pictures it gathered and at the log.
class HubWarmUpTest : public GameTest {};

TEST_F(HubWarmUpTest, ReadsTheHubTemplateAndHeadlessLeavesItsPicturesUndecoded) {
  HubWarmUp warm;
  // Starts at 1 to count the last call, the one that returns false; a total of 1 means the first
  // Step already finished.
  int steps = 1;
  while (warm.Step()) ++steps;
  const auto& pictures = warm.pictures();
  auto has = [&](const char* p) { return std::find(pictures.begin(), pictures.end(), p) != pictures.end(); };
  EXPECT_TRUE(has("UI/Sprites/backgrounds/hub_bg")) << "the hub's background";
  EXPECT_TRUE(has("UI/Sprites/items/coin")) << "a picture deep in the panel (the coin counter)";
  EXPECT_TRUE(has("UI/Sprites/hub/turntable")) << "a button's picture";
  EXPECT_EQ(steps, 1) << "headless nothing is drawn: reading the template is all";
  for (const std::string& p : pictures) {
    // Loading the sprite does not decode it, so decoded() tells what the warm-up did.
    auto sprite = engine::Resources::LoadAsset<engine::ui::Sprite>(p);
    ASSERT_NE(sprite, nullptr) << p;
    EXPECT_FALSE(sprite->decoded()) << p << ": decoded in a run that never draws it";
  }
}

TEST_F(HubWarmUpTest, AMissingTemplateEndsTheWarmUpQuietly) {
  // Must exist before Step runs to catch its message.
  engine::Debug::Capture log;
  HubWarmUp warm("UI/NoSuchPanel");
  EXPECT_FALSE(warm.Step());
  EXPECT_TRUE(warm.pictures().empty());
  EXPECT_TRUE(log.Contains("UI/NoSuchPanel")) << "the hub's own ShowPanel would name it the same way";
}

}  // namespace
}  // namespace game::testing
