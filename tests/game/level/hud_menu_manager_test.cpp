// The HUD's outcome side: health and its bar, damage to zero, revive, the plain end and the freeze.
#include "game/level/hud_menu_manager.h"

#include "engine/physics/rigidbody.h"
#include "game/level/check_point.h"
#include "game/track/autoplay_run.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

class HudMenuManagerTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    MConstants::isGameOver = true;  // left over from the previous run
    MakeLevel();
    MakeHud();
  }
};

TEST_F(HudMenuManagerTest, StartsAtFullHealthWithTheRunGoing) {
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_EQ(hud->currentHealth, 100);
  EXPECT_EQ(healthBar->fillAmount, 1.0f);
}

TEST_F(HudMenuManagerTest, HealthNeverGoesAboveAHundred) {
  struct Case {
    float start, add, after;
  } cases[] = {{100, 30, 100}, {50, 30, 80}, {80, 30, 100}, {0, 30, 30}};
  for (const Case& c : cases) {
    hud->currentHealth = c.start;
    hud->AddHealth(c.add);
    EXPECT_EQ(hud->currentHealth, c.after) << c.start << " + " << c.add;
    EXPECT_FLOAT_EQ(healthBar->fillAmount, c.after / 100.0f);
  }
}

TEST_F(HudMenuManagerTest, TheFifthHitFromFullHealthLosesTheRun) {
  MConstants::isPlayerWin = true;
  for (int hit = 1; hit <= 4; ++hit) {
    hud->doDamage();
    EXPECT_EQ(hud->currentHealth, 100 - 20 * hit);
    EXPECT_FALSE(MConstants::isGameOver) << hit;
    EXPECT_FALSE(menu->activeSelf());
  }
  EXPECT_FLOAT_EQ(healthBar->fillAmount, 0.2f);
  hud->gameObject().SendMessage("doDamage");  // as a collision binding in the level would
  EXPECT_EQ(hud->currentHealth, 0);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(menu->activeSelf());
}

TEST_F(HudMenuManagerTest, ReviveGivesFullHealthTheFullClockAndNormalSpeed) {
  for (int i = 0; i < 5; ++i) hud->doDamage();
  timer->time = 70;
  engine::Time::timeScale(0.001f);
  hud->Revive();
  EXPECT_EQ(hud->currentHealth, 100);
  EXPECT_EQ(healthBar->fillAmount, 1.0f);
  EXPECT_EQ(timer->time, 0);
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HudMenuManagerTest, GameOverKeepsTheResultFlag) {
  for (bool won : {true, false}) {
    MConstants::isPlayerWin = won;
    MConstants::isGameOver = false;
    menu->SetActive(false);
    hud->GameOver();
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_EQ(MConstants::isPlayerWin, won);
    EXPECT_TRUE(menu->activeSelf());
  }
}

TEST_F(HudMenuManagerTest, FreezingFindsTheCarTaggedPlayerOrDoesNothing) {
  hud->FreezVehicle();  // no car: nothing happens
  engine::CarController* car = MakeCar("Car", {0, 0.5f, 0}, {0, 0, 10});
  Run(0.1);
  hud->FreezVehicle();
  EXPECT_TRUE(car->rigidbody()->isKinematic);
  const engine::Vector3 at = car->transform().position();
  Run(0.5);
  EXPECT_LT(engine::Vector3::Distance(car->transform().position(), at), 1e-3f);
}


// Past the finish gate a level's road runs out soon: the car that won brakes on it and stands frozen there, in view
// behind the result panel, instead of rolling off the end and dropping out of the picture. Every shipped level
// with a finish gate, won by the built-in driver.
class HudFinishTest : public GameTest {
 protected:
  void TearDown() override {
    DisableAutoplay();
    GameTest::TearDown();
  }
};

TEST_F(HudFinishTest, TheWinningCarStopsOnTheRoadPastTheFinishGate) {
  for (int level : {1, 2, 3, 4, 5, 8, 10, 12, 13, 15}) {
    SCOPED_TRACE("level " + std::to_string(level));
    LevelRunResult r = RunLevelAutoplay(rt, level, 300.0);
    ASSERT_TRUE(r.win) << r.Json();
    DisableAutoplay();
    // The gates passed have gone from sight: the finish gate is found among the hidden ones too.
    engine::GameObject* gate = nullptr;
    for (CheckPoint* point : engine::Objects::FindObjectsOfType<CheckPoint>(true))
      if (point->gameObject().name() == "FinishGate") gate = &point->gameObject();
    ASSERT_NE(gate, nullptr);
    Run(2.0);  // the car is frozen 1.5 s after the finish
    engine::GameObject* car = engine::Objects::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic);
    const engine::Vector3 at = car->transform().position(), g = gate->transform().position();
    EXPECT_GT(at.y, g.y - 1.5f) << "the car fell past the end of the road";
    EXPECT_LT(engine::Vector3::Distance(at, g), 30.0f);
  }
}

}  // namespace
}  // namespace game::testing
