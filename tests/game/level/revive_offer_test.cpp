// What opens the revive offer: the clock of a timed level about to lose the run, once per run.
#include "game/level/revive_offer.h"

#include "game/track/autoplay_run.h"

#include "tests/game/level/level_end_fixture.h"

namespace game::testing {
namespace {

class ReviveOfferTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    level->time = 5;
    timer->time = 0;
    offer = hud->gameObject().AddComponent<ReviveOffer>();
  }
  ReviveOffer* offer = nullptr;
};

TEST_F(ReviveOfferTest, OnlyAClockThatLosesTheRunBringsItUp) {
  struct Case {
    const char* what;
    bool timed, survival;
    GAME_MODES mode;
    bool offered;
  };
  const Case cases[] = {
      {"timed level", true, false, GAME_MODES::LEVEL, true},
      {"survival level", true, true, GAME_MODES::LEVEL, false},
      {"untimed level", false, false, GAME_MODES::LEVEL, false},
      {"free drive", true, false, GAME_MODES::FREE, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    level->isTimedMission = k.timed;
    level->isSurvivalMission = k.survival;
    MConstants::CurrentGameMode = k.mode;
    MConstants::isGameOver = false;
    offer->offered = false;
    timer->time = 0;
    Run(3.8);
    EXPECT_FALSE(hud->reviveMenu->activeSelf());
    Run(0.4);  // past 4 s: one second left
    EXPECT_EQ(hud->reviveMenu->activeSelf(), k.offered);
    if (k.offered) {
      EXPECT_FALSE(MConstants::isGameOver);
      EXPECT_GE(level->time - timer->time, 0.9f);
      revive->NoRevive();
    }
    Run(2);
    // A clock that counts down ends the run either way: declined, or (survival) lasted out.
    EXPECT_EQ(MConstants::isGameOver, k.timed && k.mode == GAME_MODES::LEVEL);
    hud->gameOverMenu->SetActive(false);
    UIManager::Instance().HidePanel("LostPanel");
    UIManager::Instance().HidePanel("WinPanel");
    Run(0.6);
  }
}

TEST_F(ReviveOfferTest, ItComesOncePerRunAndWhileTheOfferIsUpTheClockDoesNotRunOut) {
  ASSERT_TRUE(RunUntil([&] { return hud->reviveMenu->activeSelf(); }, 5));
  Run(20);
  EXPECT_FALSE(MConstants::isGameOver);
  revive->YesRevive();
  ASSERT_NE(host.Last(), nullptr);
  host.Answer(*host.Last(), "callMsg", "ok");
  Frame();
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
  // The second time the clock runs out, it is final.
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 6));
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
  EXPECT_TRUE(hud->gameOverMenu->activeSelf());
  EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(ReviveOfferTest, NothingComesBeforeTheRunIsReleasedOrAfterItEnded) {
  MConstants::isGameStarted = false;
  timer->time = 4.5f;
  Run(1);
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
  MConstants::isGameStarted = true;
  MConstants::isGameOver = true;
  Run(1);
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
}

TEST_F(ReviveOfferTest, TheBuiltInDriverIsNeverOfferedAVideo) {
  EnableAutoplay();
  Run(5.5);
  DisableAutoplay();
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
  EXPECT_TRUE(MConstants::isGameOver);  // the clock ended the run, as the driver's run needs
}

}  // namespace
}  // namespace game::testing
