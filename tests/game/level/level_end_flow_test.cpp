// The whole way round in the real game: boot, hub, level 1, a win and the next level, a loss and a retry, a pause,
// and the stamina offer when the points run out.
#include <gtest/gtest.h>

#include "game/host/client_ide_message.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/load_panel.h"
#include "game/level/levels_manager.h"
#include "game/panels/brawn_panel.h"
#include "game/panels/game_panel.h"
#include "game/panels/level_panel.h"
#include "game/panels/lost_panel.h"
#include "game/panels/main_panel.h"
#include "game/panels/pause_panel.h"
#include "game/panels/win_panel.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class LevelEndFlowTest : public GameTest {
 protected:
  static bool Click(engine::Component* c) { return c && engine::ui::SimulateClick(c->gameObject()); }
  static bool Click(engine::GameObject* g) { return g && engine::ui::SimulateClick(*g); }
  template <class T>
  static T* Panel() {
    return UIManager::Instance().GetPanel<T>();
  }
  static int Brawns() { return BrawnManager::Instance().Brawns(); }
  /// The gameplay scene is up with level `n` the one active level, and the in-level panel is shown.
  bool InLevel(int n) {
    return RunUntil([&] {
      LevelsManager* levels = LevelsManager::instance.get();
      return Scene() == "Vaulter_Levels" && !Panel<LoadPanel>() && levels && HudMenuManager::instance &&
             levels->CurrentLevel() == levels->Levels[static_cast<size_t>(n - 1)].get() &&
             levels->CurrentLevel()->gameObject().activeInHierarchy() && Panel<GamePanel>() &&
             Panel<GamePanel>()->gameObject().activeSelf();
    }, 10);
  }
  /// Waits until `T` is open and its buttons have popped in.
  template <class T>
  T* WhenOpen(double limit = 8) {
    if (!RunUntil([] { return Panel<T>() != nullptr; }, limit)) return nullptr;
    Run(1.0);
    return Panel<T>();
  }
  /// From the consent scene to the hub.
  bool Boot() {
    engine::SceneManager::LoadScene(0);
    return RunUntil([&] { return Scene() == "UIScene" && Panel<MainPanel>(); });
  }
};

TEST_F(LevelEndFlowTest, WinNextLoseRetryPauseAndTheStaminaOffer) {
  ASSERT_TRUE(Boot());
  MainPanel* hub = WhenOpen<MainPanel>();
  EXPECT_EQ(Brawns(), 10);  // a first start fills stamina
  ASSERT_TRUE(Click(hub->playBtn.get()));
  LevelPanel* levels = WhenOpen<LevelPanel>();
  ASSERT_NE(levels, nullptr);
  ASSERT_TRUE(Click(levels->levelButtons[0].get()));
  EXPECT_EQ(Brawns(), 9);
  ASSERT_TRUE(InLevel(1));

  // Level 1 won: the finish gate's call; the level end opens 4 s later with the win panel.
  HudMenuManager::instance->GameComplete();
  WinPanel* win = WhenOpen<WinPanel>(6);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(BrawnManager::Instance().Levels(), 2);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
  EXPECT_TRUE(HudMenuManager::instance->gameOverMenu->activeSelf());
  ASSERT_TRUE(Click(win->nextBtn.get()));
  EXPECT_EQ(Brawns(), 8);
  ASSERT_TRUE(InLevel(2));
  EXPECT_EQ(Panel<WinPanel>(), nullptr);

  // Level 2 lost (the clock ran out): retry starts it again for a point. Level 1's win is not this run's.
  HudMenuManager::instance->GameOver();
  LostPanel* lost = WhenOpen<LostPanel>();
  ASSERT_NE(lost, nullptr);
  ASSERT_TRUE(Click(lost->restartBtn.get()));
  EXPECT_EQ(Brawns(), 7);
  ASSERT_TRUE(InLevel(2));

  // Pause and resume.
  ASSERT_TRUE(Click(Panel<GamePanel>()->pauseBtn.get()));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  PausePanel* pause = WhenOpen<PausePanel>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(Click(pause->resumeBtn.get()));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ASSERT_TRUE(RunUntil([] { return Panel<PausePanel>() == nullptr; }));
  EXPECT_EQ(Brawns(), 7);

  // Out of stamina: the offer opens from the replay button, and a watched video grants 2.
  BrawnManager::Instance().Brawns(0);
  HudMenuManager::instance->GameOver();
  lost = WhenOpen<LostPanel>();
  ASSERT_NE(lost, nullptr);
  ASSERT_TRUE(Click(lost->restartBtn.get()));
  BrawnPanel* offer = WhenOpen<BrawnPanel>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(Scene(), "Vaulter_Levels");
  host.ClearCalls();
  ASSERT_TRUE(Click(offer->freeBtn.get()));
  const auto* video = host.OldestUnanswered("TestADShowVideo");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->text, "Brawns");
  host.Answer(*video, "callMsg", "ok");
  Frame();
  EXPECT_EQ(Brawns(), 2);
  ASSERT_TRUE(RunUntil([] { return Panel<BrawnPanel>() == nullptr; }));
  ASSERT_TRUE(Click(lost->restartBtn.get()));
  EXPECT_EQ(Brawns(), 1);
  ASSERT_TRUE(InLevel(2));
}

}  // namespace
}  // namespace game::testing
