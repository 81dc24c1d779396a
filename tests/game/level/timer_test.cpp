// The race clock: what the label shows, when timed levels end and how the time left turns into stars.
#include "game/level/timer.h"

#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Drives the race clock through whole simulated runs and checks the label, the win or loss flags
// and the stars. Make builds the level from a rule and then the HUD, and each fixture test calls
// it before reading the timer or its label. The rule's values are the limit in seconds, whether
// the limit ends the run, and whether lasting to the end wins. Results are read from the timer and
// from the static MConstants flags.
class TimerTest : public LevelPlayTest {
 protected:
  void Make(LevelRule rule) {
    MakeLevel(rule);
    MakeHud();
  }
  std::string Label() const { return timerLabel->text; }
};

// Fractions are cut off, not rounded: 59.999 stays at 00 : 59 and 89.98 at 01 : 29.
TEST(TimerFormat, MinutesAndSecondsWithTwoDigitsEach) {
  struct Case {
    float seconds;
    const char* shown;
  } cases[] = {{0, "00 : 00"}, {75.4f, "01 : 15"}, {89.98f, "01 : 29"}, {59.999f, "00 : 59"},
               {60, "01 : 00"}, {600, "10 : 00"}, {3599.5f, "59 : 59"}, {0.02f, "00 : 00"}};
  for (const Case& c : cases) EXPECT_EQ(Timer::Format(c.seconds), c.shown) << c.seconds;
}

TEST_F(TimerTest, ATimedLevelStartsJustUnderItsLimitAndIsLostWhenTheTimeRunsOut) {
  Make({90, true, false});
  Frame();  // Start: the first frame already counts
  EXPECT_EQ(Label(), "01 : 29");
  ASSERT_TRUE(RunFor([&] { return MConstants::isGameOver; }, 95));
  EXPECT_EQ(Label(), "00 : 00");
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(menu->activeSelf());
  // It ended on the first step whose time left was zero or less.
  EXPECT_GE(timer->time, 90.0f);
  // The clock may pass the limit by at most one fixed step; the extra 0.001 absorbs float error.
  EXPECT_LT(timer->time, 90.0f + engine::Time::fixedDeltaTime() + 1e-3f);
  EXPECT_EQ(timer->tempTime, 0);
  const float stopped = timer->time;
  Run(2);
  EXPECT_EQ(timer->time, stopped);  // the clock stays stopped after the end
}

TEST_F(TimerTest, LastingASurvivalLevelToTheEndWinsIt) {
  Make({60, true, true});
  ASSERT_TRUE(RunFor([&] { return MConstants::isGameOver; }, 65));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_NEAR(timer->time, 60.0f, 0.05f);
  EXPECT_TRUE(menu->activeSelf());
}

TEST_F(TimerTest, UntimedLevelsAndFreeDriveCountUpAndNeverEndOnTime) {
  struct Case {
    const char* what;
    LevelRule rule;
    GAME_MODES mode;
  } cases[] = {{"untimed level", {120, false, false}, GAME_MODES::LEVEL},
               {"untimed level without a time", {0, false, false}, GAME_MODES::LEVEL},
               {"timed level in free drive", {10, true, false}, GAME_MODES::FREE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt.Clear();
    // The game-over flag and the mode are static, so each case sets both before its level is made.
    MConstants::isGameOver = false;
    MConstants::CurrentGameMode = c.mode;
    Make(c.rule);
    Frame();
    EXPECT_EQ(Label(), "00 : 00");
    // The odd tenth keeps the reading clear of a whole second. The last case then runs to about 15
    // s, well past its limit of 10, without ending.
    Run(5.1);
    EXPECT_EQ(Label(), "00 : 05");
    Run(10);
    EXPECT_EQ(Label(), "00 : 15");
    EXPECT_FALSE(MConstants::isGameOver);
  }
}

TEST_F(TimerTest, TheClockStandsStillUntilTheRunIsReleased) {
  MConstants::isGameStarted = false;
  Make({90, true, false});
  Frame();
  const float atStart = timer->time;
  Run(3);
  EXPECT_EQ(timer->time, atStart);
  EXPECT_EQ(Label(), "01 : 29");
  MConstants::isGameStarted = true;
  Run(2);
  EXPECT_NEAR(timer->time, atStart + 2.0f, 0.05f);
}

TEST_F(TimerTest, APausedGameStopsTheClock) {
  Make({90, true, false});
  Frame();
  engine::Time::timeScale(0);
  const float before = timer->time;
  Run(3);
  EXPECT_EQ(timer->time, before);
}

// With the timed flag set, zero is a real limit; the same zero with the flag off just counts up.
TEST_F(TimerTest, ALimitOfZeroEndsTheRunOnTheFirstStep) {
  Make({0, true, false});
  Frame();
  Frame();
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(TimerTest, StarsComeFromTheShareOfTheLimitLeft) {
  Make({100, true, false});
  struct Case {
    float driven;
    int stars;
  } cases[] = {{0, 3}, {69, 3}, {71, 2}, {84, 2}, {86, 1}, {100, 1}, {130, 1}};
  // getStars works from the time at the moment of the call, so no frame is needed. With 31 of 100
  // s left it gives three stars, with 29 two, with 16 still two, with 14 one, and past the limit
  // still one.
  for (const Case& c : cases) {
    timer->time = c.driven;
    EXPECT_EQ(timer->getStars(), c.stars) << c.driven << " s of 100";
  }
}

TEST_F(TimerTest, ALevelWithoutATimeGivesOneStar) {
  Make({0, false, false});
  for (float driven : {0.0f, 5.0f}) {
    timer->time = driven;
    EXPECT_EQ(timer->getStars(), 1);
  }
}

TEST_F(TimerTest, TheLabelIsWrittenAgainWhenSomethingElseChangedIt) {
  Make({120, false, false});
  Run(2.3);
  EXPECT_EQ(Label(), "00 : 02");
  timerLabel->text = "";  // a panel cleared it within the same second
  // About 2.35 s is still second 2, so a label written only when the second changes would stay
  // blank here.
  Run(0.05);
  EXPECT_EQ(Label(), "00 : 02");
}

TEST_F(TimerTest, AfterAReviveTheLabelRestartsFromTheFullLimit) {
  Make({90, true, false});
  Run(30);
  EXPECT_EQ(Label(), "00 : 59");
  timer->resetTime();
  Run(0.05);
  EXPECT_EQ(Label(), "01 : 29");
}

}  // namespace
}  // namespace game::testing
