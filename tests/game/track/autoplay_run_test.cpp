// Every level can be won: the built-in driver plays each one in the real gameplay scene, headless, and finishes it
// (survives it, on the survival level) within its time limit.
#include "game/track/autoplay_run.h"

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/level.h"
#include "game/level/player_car_spawner.h"
#include "game/level/levels_manager.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"
#include "game/track/level_autopilot.h"
#include "game/track/track_builder.h"

namespace game {
namespace {

class AutoplayRunTest : public testing::GameTest {};

TEST_F(AutoplayRunTest, EveryLevelIsWonWithinItsTime) {
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    engine::Debug::Capture log;
    LevelRunResult r = RunLevelAutoplay(rt, n, 400.0);
    std::string falls;
    for (const std::string& line : log.lines())
      if (line.find("有物体进入触发区") != std::string::npos)
        falls += "\n  " + line + " (game time " + std::to_string(engine::Time::time()) + ")";
    ASSERT_TRUE(r.ended) << "the run did not end: " << r.Json();
    EXPECT_TRUE(r.win) << r.Json();
    Level* level = LevelsManager::instance ? LevelsManager::instance->CurrentLevel() : nullptr;
    ASSERT_NE(level, nullptr);
    if (level->isSurvivalMission) {
      // Lasting to the end is the win: the clock ran its full time.
      EXPECT_NEAR(r.time, level->time, 0.05) << r.Json();
    } else {
      // A good drive leaves time over: a decent player who is slower still earns stars.
      EXPECT_LT(r.time, level->time * 0.8) << r.Json();
      EXPECT_GE(r.stars, 2) << r.Json();
    }
    // The driver never fell off: the only time it picks its line up again is a car swap.
    const TrackData* data = TrackBuilder::Active() ? TrackBuilder::Active()->data() : nullptr;
    ASSERT_NE(data, nullptr);
    auto* pilot = engine::Objects::FindObjectOfType<LevelAutopilot>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_LE(r.rejoins, static_cast<int>(data->swaps.size())) << r.Json() << " picked up at " << pilot->RejoinsText() << falls;
    EXPECT_EQ(r.Json().find("{\"level\":" + std::to_string(n) + ",\"result\":\"win\""), 0u) << r.Json();
  }
}

TEST_F(AutoplayRunTest, AStoryLevelWaitsForItsMissionPanelThenDrives) {
  // Level 4 opens on its story camera and the mission text; the driver reads it, presses start, and the clock
  // only runs from then on.
  EnableAutoplay();
  ASSERT_TRUE(StartLevel(4));
  ASSERT_TRUE(RunUntil([] { return Timer::Instance.get() != nullptr; }));
  Frame();
  EXPECT_FALSE(MConstants::isGameStarted);
  Level* level = LevelsManager::instance->CurrentLevel();
  ASSERT_TRUE(level->storyCamera);
  EXPECT_TRUE(level->storyCamera->activeInHierarchy());
  EXPECT_LT(Timer::Instance->time, 0.05f);  // the clock stands (at its first frame's few milliseconds)
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameStarted; }, 5));
  EXPECT_FALSE(level->storyCamera->activeInHierarchy());
  Run(3);
  EXPECT_GT(Timer::Instance->time, 2.5f);
  DisableAutoplay();
}

TEST_F(AutoplayRunTest, NothingHurtsTheCarBeforeTheRunIsReleased) {
  // Level 6 swings a bar over the start and opens on its mission card: while the card is up the car stands unhurt.
  ASSERT_TRUE(StartLevel(6));
  ASSERT_TRUE(RunUntil([] { return Timer::Instance.get() != nullptr && HudMenuManager::instance.get() != nullptr; }));
  Run(1);
  ASSERT_FALSE(MConstants::isGameStarted) << "the mission card holds the run";
  auto* spawner = PlayerCarSpawner::instance.get();
  ASSERT_TRUE(spawner && spawner->playerCar);
  const engine::Vector3 standing = spawner->playerCar->transform().position();
  Run(8);
  EXPECT_FALSE(MConstants::isGameStarted);
  EXPECT_EQ(HudMenuManager::instance->currentHealth, 100.0f);
  EXPECT_LT((spawner->playerCar->transform().position() - standing).magnitude(), 0.5f);
}

TEST_F(AutoplayRunTest, ResultLineHasTheAgreedKeys) {
  LevelRunResult r;
  r.level = 3;
  r.win = true;
  r.time = 52.416;
  r.stars = 3;
  r.ratio = 812.46;
  EXPECT_EQ(r.Json(), "{\"level\":3,\"result\":\"win\",\"time\":52.42,\"stars\":3,\"ratio\":812.5}");
  r.win = false;
  EXPECT_NE(r.Json().find("\"result\":\"loss\""), std::string::npos);
  // A race adds how many opponents there were and the player's finishing place.
  r.win = true;
  r.opponents = 4;
  r.place = 2;
  EXPECT_EQ(r.Json(), "{\"level\":3,\"result\":\"win\",\"time\":52.42,\"stars\":3,\"ratio\":812.5,\"opponents\":4,\"place\":2}");
}

}  // namespace
}  // namespace game
