// The revive offer: the game all but stops; a watched video gives the full clock back at the last checkpoint, a
// video not watched only says so, and declining ends the run.
#include "game/level/revive_menu_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/ui/event_system.h"
#include "tests/game/level/level_end_fixture.h"

namespace game::testing {
namespace {

class ReviveMenuManagerTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    MakeCameraAndSpawner();
    gate = engine::GameObject::Create("GateTarget");
    gate->transform().position({40, 0.5f, 12});
    gate->transform().rotation(engine::Quaternion::Euler(0, 90, 0));
    checkpoints->resetPoint = gate;
    car = MakeCar("PlayerCar", {-30, 0.5f, 80}, {0, 0, 15});
    Drive(car);
    timer->time = 97;  // 3 s left of 100
    engine::AudioListener::volume(1);
  }
  void TearDown() override {
    engine::AudioListener::volume(1);
    LevelEndTest::TearDown();
  }
  void Offer() {
    hud->reviveMenu->SetActive(true);
    Frame();
    host.ClearCalls();
  }
  engine::GameObject* Button(const char* name) {
    return &revive->transform().Find(std::string("Form/Card/") + name)->gameObject();
  }
  /// Presses the video button and has the host answer.
  void Watch(bool watched) {
    ASSERT_TRUE(engine::ui::SimulateClick(*Button("YesBtn")));
    ASSERT_NE(host.Last(), nullptr);
    EXPECT_EQ(host.Last()->method, "TestADShowVideo");
    EXPECT_EQ(host.Last()->text, "FreeRetry");
    host.Answer(*host.Last(), watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
  }

  engine::GameObject* gate = nullptr;
  engine::CarController* car = nullptr;
};

TEST_F(ReviveMenuManagerTest, OpeningAllButStopsTheGameAndSilencesIt) {
  Offer();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(gamePanel->gameObject().activeSelf());  // its pause would set the game going again
  // Ten seconds of real time are a hundredth of a second of the run: one physics step at most.
  Run(10);
  EXPECT_LE(timer->time, 97.0f + engine::Time::fixedDeltaTime() + 1e-3f);
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(ReviveMenuManagerTest, AWatchedVideoGivesTheFullClockBackAtTheLastCheckpoint) {
  struct Case {
    bool soundOn;
    float volume;
  };
  for (Case k : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(k.soundOn);
    Data().isSoundOn = k.soundOn;
    timer->time = 97;
    car->transform().position({-30, 0.5f, 80});
    Offer();
    Watch(true);
    EXPECT_FALSE(hud->reviveMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), k.volume);
    EXPECT_TRUE(gamePanel->gameObject().activeSelf());
    // The car stands one unit above the last checkpoint's target, facing its way, at rest.
    EXPECT_NEAR((car->transform().position() - engine::Vector3{40, 1.5f, 12}).magnitude(), 0, 1e-3f);
    EXPECT_NEAR(engine::Quaternion::Angle(car->transform().rotation(), gate->transform().rotation()), 0, 0.1f);
    EXPECT_NEAR(car->rigidbody()->velocity().magnitude(), 0, 1e-3f);
    // The clock starts again from the full limit.
    EXPECT_LT(timer->time, 0.05f);
    Run(0.1);
    EXPECT_EQ(timerLabel->text, "01 : 39");
    EXPECT_FALSE(MConstants::isGameOver);
  }
}

TEST_F(ReviveMenuManagerTest, AVideoNotWatchedOnlySaysSo) {
  struct Case {
    Language language;
    const char* alert;
  };
  for (Case k : {Case{Language::English, "Watch the full video to get rewarded!"}, Case{Language::Chinese, "观看完整视频才能获得奖励!"}}) {
    SCOPED_TRACE(k.alert);
    CurrentLanguage::value = k.language;
    Offer();
    Watch(false);
    EXPECT_EQ(Calls("ADShowAlert", k.alert).size(), 1u);
    EXPECT_TRUE(hud->reviveMenu->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
    EXPECT_NEAR(timer->time, 97, 0.01f);
    EXPECT_NEAR(car->transform().position().x, -30, 0.1f);
  }
}

TEST_F(ReviveMenuManagerTest, DecliningEndsTheRun) {
  // The fixture's previous run was won: declining this one's offer is still a loss.
  Offer();
  ASSERT_TRUE(engine::ui::SimulateClick(*Button("NoBtn")));
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(hud->gameOverMenu->activeSelf());
  EXPECT_TRUE(IsOpen("LostPanel"));
  EXPECT_TRUE(host.CallsTo("TestADShowVideo").empty());
}

TEST_F(ReviveMenuManagerTest, AClockRunningOutUnderTheOfferTakesTheOfferDown) {
  timer->time = 99.99f;
  Offer();
  // At a thousandth of the speed the last hundredth of a second takes ten seconds of real time.
  Run(30);
  ASSERT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
  EXPECT_TRUE(IsOpen("LostPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(gamePanel->gameObject().activeSelf());
}

TEST_F(ReviveMenuManagerTest, ScriptedCallsReachTheOfferWhileItIsOpen) {
  Offer();
  for (const char* name : {"YesRevive", "NoRevive"}) ASSERT_NE(engine::MethodRegistry::Find("ReviveMenuManager", name), nullptr);
  EXPECT_EQ(engine::MethodRegistry::Find("ReviveMenuManager", "NoRevive")->invoke(*revive, engine::Json::array()), "");
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(hud->reviveMenu->activeSelf());
}

TEST_F(ReviveMenuManagerTest, AnAnswerAfterTheSceneMovedOnChangesNothing) {
  Offer();
  ASSERT_TRUE(engine::ui::SimulateClick(*Button("YesBtn")));
  const auto request = *host.Last();
  engine::Destroy(&revive->gameObject());
  Frame();
  host.Answer(request, "callMsg", "ok");
  Frame();
  EXPECT_NEAR(timer->time, 97, 0.01f);
}

}  // namespace
}  // namespace game::testing
