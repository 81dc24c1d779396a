// The back key on the front end: the topmost panel's way out, the quit question over the bare hub, and the run's
// own pause that a dialog over the run takes precedence over; over them, the desktop host's video and the advert
// card it sends. Uses the shipped panel templates and the real desktop host.
#include "game/ui/back_key.h"

#include <chrono>
#include <thread>

#include "engine/net/web_pictures.h"
#include "game/host/ad_canvas_info.h"
#include "game/panels/get_coins_panel.h"
#include "hostapp/desktop_host.h"
#include "hostapp/house_ads.h"

#include "game/panels/exit_panel.h"
#include "game/panels/game_panel.h"
#include "game/panels/level_panel.h"
#include "game/panels/main_panel.h"
#include "game/panels/pause_panel.h"
#include "game/panels/setting_panel.h"
#include "game/panels/win_panel.h"
#include "game/state/player_data_controller.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class BackKeyTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    MConstants::isGameOver = false;
    ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  }
  void TearDown() override {
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    PanelTest::TearDown();
  }
  /// Escape down in one frame and up in the next, then the closing animations.
  void PressEscape() {
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frame();
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    Frame();
    Run(0.8);
  }
  static bool IsOpen(const char* name) { return UIManager::Instance().GetPanel(name) != nullptr; }
};

TEST_F(BackKeyTest, OnTheHubItClosesTheTopDialogThenAsksToQuit) {
  Open<MainPanel>();
  Open<LevelPanel>();
  Open<SettingPanel>();
  PressEscape();
  EXPECT_FALSE(IsOpen("SettingPanel"));
  EXPECT_TRUE(IsOpen("LevelPanel"));
  PressEscape();
  EXPECT_FALSE(IsOpen("LevelPanel"));
  EXPECT_TRUE(IsOpen("MainPanel"));
  PressEscape();  // nothing over the hub: the quit question
  EXPECT_TRUE(IsOpen("ExitPanel"));
  PressEscape();  // "no"
  EXPECT_FALSE(IsOpen("ExitPanel"));
  EXPECT_TRUE(IsOpen("MainPanel"));
}

TEST_F(BackKeyTest, InALevelADialogClosesFirstAndThenTheRunPauses) {
  Open<GamePanel>();
  Open<SettingPanel>();
  PressEscape();
  EXPECT_FALSE(IsOpen("SettingPanel"));
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  PressEscape();
  EXPECT_TRUE(IsOpen("PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  PressEscape();
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BackKeyTest, AResultPanelHasNoWayOutAndKeepsTheKey) {
  Open<GamePanel>();
  MConstants::isGameOver = true;
  Open<WinPanel>();
  EXPECT_EQ(BackKey::WayOut(*UIManager::Instance().GetPanel("WinPanel")), nullptr);
  PressEscape();
  EXPECT_TRUE(IsOpen("WinPanel"));
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_FALSE(IsOpen("ExitPanel"));
}

hostapp::DesktopHost::Settings InteractiveHost() {
  hostapp::DesktopHost::Settings s;
  s.video = hostapp::VideoMode::Interactive;
  s.configPath = "/nonexistent/vaulter-host.json";
  return s;
}

TEST_F(BackKeyTest, TheHostsVideoClosesBeforeTheOfferUnderIt) {
  hostapp::DesktopHost desktop(InteractiveHost());
  Open<MainPanel>();
  GetCoinsPanel* offer = Open<GetCoinsPanel>();
  Run(0.8);
  const int coins = BrawnManager::Instance().Coins();
  ASSERT_TRUE(Click(offer->freeBtn.get()));
  ASSERT_TRUE(desktop.videoPlaying());
  PressEscape();
  // Closed early, as by its close button: no coins, the offer's failure message, the offer still open.
  EXPECT_FALSE(desktop.videoPlaying());
  EXPECT_EQ(BrawnManager::Instance().Coins(), coins);
  const auto toasts = desktop.toasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Failed to collect coins!"), toasts.end());
  EXPECT_TRUE(IsOpen("GetCoinsPanel"));
  Run(5);  // the video's countdown would have ended: still nothing paid
  EXPECT_EQ(BrawnManager::Instance().Coins(), coins);
  PressEscape();
  EXPECT_FALSE(IsOpen("GetCoinsPanel"));
  EXPECT_FALSE(IsOpen("ExitPanel"));
}

TEST_F(BackKeyTest, InALevelTheHostsVideoClosesWithoutPausingTheRun) {
  hostapp::DesktopHost desktop(InteractiveHost());
  Open<GamePanel>();
  desktop.Call("TestADShowVideo", "FreeRetry");
  PressEscape();
  EXPECT_FALSE(desktop.videoPlaying());
  EXPECT_FALSE(IsOpen("PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  PressEscape();
  EXPECT_TRUE(IsOpen("PausePanel"));
}

TEST_F(BackKeyTest, TheHostsAdvertCardClosesBeforeTheHubAsksToQuit) {
  hostapp::DesktopHost desktop(InteractiveHost());
  desktop.houseAds()->firstCardDelay = 0;
  engine::GameObject* cardCanvas = engine::Instantiate(engine::Resources::Load("UI/ADCanvasInfo"));
  ASSERT_NE(cardCanvas, nullptr);
  ADCanvasInfo* card = cardCanvas->GetComponent<ADCanvasInfo>();
  Open<MainPanel>();
  desktop.Call("TestADShowNative", "106");
  // The card's picture comes over the host's loopback server.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (rt.System<engine::WebPictures>().pending() > 0 && std::chrono::steady_clock::now() < until) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Frame();
  ASSERT_TRUE(card->shown());
  PressEscape();
  EXPECT_FALSE(card->shown());
  EXPECT_FALSE(IsOpen("ExitPanel"));
  const auto& reports = desktop.houseAds()->reports();
  EXPECT_NE(std::find(reports.begin(), reports.end(), "reportAdclose house-storm-run"), reports.end());
  PressEscape();
  EXPECT_TRUE(IsOpen("ExitPanel"));
}

}  // namespace
}  // namespace game::testing
