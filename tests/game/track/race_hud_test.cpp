// The racing HUD in the real gameplay scene with the shipped HUD: speed, gates passed of total, the lap on the lap
// level only, the minimap fitted around the track, and the scripted state's speed and gates.
#include "game/track/race_hud.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../game_fixture.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/levels_manager.h"
#include "game/track/autoplay_run.h"
#include "game/track/minimap.h"
#include "game/track/run_figures.h"
#include "game/track/track_builder.h"

namespace game {
namespace {

// Each test starts a real level through Load, which runs the frames the HUD needs, and then
// compares the labels with what run_figures or the built track says.
class RaceHudTest : public testing::GameTest {
 protected:
  // Autoplay is turned off here and not at the end of the tests, because a failed ASSERT leaves
  // the test body early while TearDown still runs.
  void TearDown() override {
    DisableAutoplay();
    testing::GameTest::TearDown();
  }
  // The checks in here only record a failure, so the pointer can still be null; callers assert on
  // it before they use it.
  RaceHud* Load(int level) {
    EXPECT_TRUE(StartLevel(level));
    for (int i = 0; i < 5; ++i) Frame();
    auto* hud = engine::Objects::FindObjectOfType<RaceHud>();
    EXPECT_NE(hud, nullptr);
    return hud;
  }
};

TEST_F(RaceHudTest, GatesAndSpeedFollowTheRunAndTheStateReportsThem) {
  RaceHud* hud = Load(1);
  ASSERT_NE(hud, nullptr);
  TrackBuilder* track = TrackBuilder::Active();
  ASSERT_NE(track, nullptr);
  // Taken from the built track, so the expected labels follow the level file when its gates
  // change.
  const int total = static_cast<int>(track->gates().size());
  ASSERT_GT(total, 1);
  EXPECT_EQ(hud->gatesLabel->text, "0/" + std::to_string(total));
  EXPECT_TRUE(hud->gatesBox->activeSelf());
  EXPECT_FALSE(hud->lapsBox->activeSelf());  // not a lap level

  EnableAutoplay();
  ASSERT_TRUE(RunUntil([] { return run_figures::Gates().passed >= 1; }, 60));
  Frame();
  // Read again after the extra frame, so that the figure and the label it is compared with belong
  // to the same moment.
  run_figures::GateCount g = run_figures::Gates();
  EXPECT_EQ(hud->gatesLabel->text, std::to_string(g.passed) + "/" + std::to_string(total));
  const float speed = run_figures::SpeedKmh();
  EXPECT_GT(speed, 20.0f);
  // The label drops the sign and rounds to a whole number: a speed of -3.6 would read "4".
  EXPECT_EQ(hud->speedLabel->text, std::to_string(static_cast<int>(std::lround(std::fabs(speed)))));

  engine::Json state;
  run_figures::AddStateKeys(state);
  // The margin leaves room for a state value rounded to one decimal, which is off by at most 0.05.
  EXPECT_NEAR(state["speed"].get<double>(), speed, 0.06);
  EXPECT_EQ(state["gates"], engine::Json::array({g.passed, total}));
}

TEST_F(RaceHudTest, TheLapLevelShowsItsLapsAndTheMinimapHoldsTheTrack) {
  RaceHud* hud = Load(7);
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->lapsBox->activeSelf());
  run_figures::LapCount laps = run_figures::Laps();
  ASSERT_TRUE(laps.lapLevel);
  // The label names the lap being driven, so it starts at 1 and not at 0.
  EXPECT_EQ(hud->lapsLabel->text, "1/" + std::to_string(laps.laps));

  auto* map = engine::Objects::FindObjectOfType<Minimap>();
  ASSERT_NE(map, nullptr);
  engine::Rect r = map->rectTransform()->rect();
  ASSERT_TRUE(map->Layout(r));
  size_t points = 0;
  for (const auto& run : map->runs())
    for (engine::Vector2 p : run) {
      ++points;
      // The 0.01 on each side is for float rounding at points that lie right on the border.
      EXPECT_GE(p.x, r.x - 0.01f);
      EXPECT_LE(p.x, r.x + r.width + 0.01f);
      EXPECT_GE(p.y, r.y - 0.01f);
      EXPECT_LE(p.y, r.y + r.height + 0.01f);
    }
  // Without this the loop above would also pass on a map with no points.
  EXPECT_GT(points, 20u);
  // North up: a point further along +z in the world sits higher on the map.
  engine::Vector2 a = map->MapPoint({0, 0, 0}), b = map->MapPoint({0, 0, 50});
  EXPECT_GT(b.y, a.y);
  // The two points differ only in z, so the map must not shift them sideways.
  EXPECT_NEAR(b.x, a.x, 1e-3);
}

TEST_F(RaceHudTest, TheFiguresStayThroughTheFinishAndStepAsideUnderTheResults) {
  RaceHud* hud = Load(1);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->speedBox && hud->minimapBox && hud->gatesBox);
  EXPECT_TRUE(hud->speedBox->activeSelf());
  EXPECT_TRUE(hud->minimapBox->activeSelf());
  EnableAutoplay();
  // The game is over some time before the results panel opens; the figures must last through that
  // span and go only with the panel.
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 60));
  Frame();
  EXPECT_TRUE(hud->speedBox->activeSelf());  // the car rolling through the finish still shows its speed
  EXPECT_TRUE(hud->minimapBox->activeSelf());
  engine::GameObject* results = HudMenuManager::instance->gameOverMenu.get();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(RunUntil([&] { return results->activeSelf(); }, 10));
  // One more frame lets the HUD react to the panel that has just opened.
  Frame();
  EXPECT_FALSE(hud->speedBox->activeSelf());
  EXPECT_FALSE(hud->minimapBox->activeSelf());
  EXPECT_FALSE(hud->gatesBox->activeSelf());
}

// No level is loaded here, so there is no car and no track to report on.
TEST_F(RaceHudTest, OutsideARunTheStateKeysAreNull) {
  engine::Json state;
  run_figures::AddStateKeys(state);
  EXPECT_TRUE(state["speed"].is_null());
  EXPECT_TRUE(state["gates"].is_null());
}

TEST_F(RaceHudTest, TheKeyHintShowsAtTheStartUnlessThePlayerDrivesByTouch) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch);
    // The input has to be in place before the level loads, since the hint depends on how the
    // player is driving when the run starts.
    if (touch) engine::Input::SetTouches({engine::Touch{}});
    else engine::Input::SetKey(engine::KeyCode::UpArrow, true);
    RaceHud* hud = Load(2);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(RunUntil([] { return MConstants::isGameStarted; }, 10));
    Frame();
    EXPECT_EQ(hud->keyHint->activeSelf(), !touch);
    // Half a second more than the hint's time; in the touch round it also shows that the hint
    // doesn't turn up late.
    Run(hud->keyHintSeconds + 0.5);
    EXPECT_FALSE(hud->keyHint->activeSelf());
    // Input outlives the level, so both kinds are cleared before the next round; a held key would
    // otherwise mix with the touch.
    engine::Input::SetTouches({});
    engine::Input::SetKey(engine::KeyCode::UpArrow, false);
  }
}

TEST_F(RaceHudTest, APauseHidesTheKeyHintAndHoldsItsTime) {
  engine::Input::SetKey(engine::KeyCode::UpArrow, true);  // a keyboard player
  RaceHud* hud = Load(2);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameStarted; }, 10));
  Frame();
  ASSERT_TRUE(hud->keyHint->activeSelf());
  engine::Time::timeScale(0);  // the pause panel's stop
  Frame();
  EXPECT_FALSE(hud->keyHint->activeSelf());
  // Longer than the hint's whole time, so a hint that kept counting through the pause would be
  // used up by now.
  Run(hud->keyHintSeconds + 1);
  engine::Time::timeScale(1);
  Frame();
  EXPECT_TRUE(hud->keyHint->activeSelf()) << "the hint's time waited while paused";
  // Enough however much of the hint's time had passed before the pause.
  Run(hud->keyHintSeconds + 0.5);
  EXPECT_FALSE(hud->keyHint->activeSelf());
  engine::Input::SetKey(engine::KeyCode::UpArrow, false);
}

}  // namespace
}  // namespace game
