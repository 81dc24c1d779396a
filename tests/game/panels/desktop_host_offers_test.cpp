// The offers against the desktop host, as a player meets them: the host plays the video and the offer pays, or the
// player closes the video early and gets the offer's message as a toast.
#include <gtest/gtest.h>

#include "game/panels/brawn_panel.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/unlock_panel.h"
#include "game/panels/unlock_skin_item.h"
#include "game/panels/unlock_skin_shop_panel.h"
#include "hostapp/desktop_host.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Runs the offers against a real DesktopHost, which each test creates before it opens a panel.
// Three tests walk the same table of offers: they read the reward, ask for the video through
// AskVideo, let game time pass and compare the reward again. The last test follows a skin in the
// unlock shop through a failed try and a successful one.
class DesktopHostOffersTest : public PanelTest {
 protected:
  hostapp::DesktopHost::Settings With(hostapp::VideoMode mode) {
    hostapp::DesktopHost::Settings s;
    s.video = mode;
    // The waits in the tests are built on this length: 1 or 2 seconds fall inside the video, 3.5
    // seconds fall after it.
    s.videoSeconds = 3;
    s.configPath = "/nonexistent/vaulter-host.json";
    return s;
  }
  /// Opens the offer called `name` and presses its video button.
  void AskVideo(const std::string& name) {
    UIManager& ui = UIManager::Instance();
    // Stays null for a name not listed below; no offer is opened then, and the GetPanel check
    // stops the helper before the click.
    engine::ui::Button* video = nullptr;
    if (name == "GetCoinsPanel") video = Open<GetCoinsPanel>()->freeBtn.get();
    if (name == "BrawnPanel") video = Open<BrawnPanel>()->freeBtn.get();
    if (name == "UnlockPanel") video = Open<UnlockPanel>()->unLockBtn.get();
    Run(0.8);  // popped in
    ASSERT_NE(ui.GetPanel(name), nullptr);
    ASSERT_TRUE(Click(video));
  }
  struct Offer {
    const char* panel;
    std::function<int()> reward;  // the value the offer raises
    int by;
    const char* failure;
  };
  std::vector<Offer> Offers() const {
    // The lambdas refer to the manager itself, not to this local name, so they remain usable after
    // the function returns.
    BrawnManager& bm = BrawnManager::Instance();
    return {{"GetCoinsPanel", [&bm] { return bm.Coins(); }, 2500, "Failed to collect coins!"},
            {"BrawnPanel", [&bm] { return bm.Brawns(); }, 2, "Failed to collect brawns!"},
            {"UnlockPanel", [&bm] { return bm.Levels(); }, 1, "Unlock level failed!"}};
  }
};

TEST_F(DesktopHostOffersTest, AVideoWatchedToTheEndPays) {
  hostapp::DesktopHost desktop(With(hostapp::VideoMode::Interactive));
  for (const Offer& k : Offers()) {
    SCOPED_TRACE(k.panel);
    // Rewards are measured as a difference, so the starting balance does not matter.
    const int before = k.reward();
    AskVideo(k.panel);
    EXPECT_TRUE(desktop.videoPlaying());
    Run(2);
    EXPECT_EQ(k.reward(), before);  // nothing until the video has ended
    // 2 + 1.5 = 3.5 seconds, past the end of the 3-second video.
    Run(1.5);
    EXPECT_FALSE(desktop.videoPlaying());
    EXPECT_EQ(k.reward(), before + k.by);
    Run(0.6);
    EXPECT_EQ(UIManager::Instance().GetPanel(k.panel), nullptr);
  }
}

TEST_F(DesktopHostOffersTest, AVideoClosedEarlyGivesTheOffersMessageAndTheOfferStays) {
  hostapp::DesktopHost desktop(With(hostapp::VideoMode::Interactive));
  for (const Offer& k : Offers()) {
    SCOPED_TRACE(k.panel);
    const int before = k.reward();
    AskVideo(k.panel);
    Run(1);
    desktop.CloseVideo();
    Run(0.2);
    EXPECT_EQ(k.reward(), before);
    const auto toasts = desktop.toasts();
    // Each offer has its own failure text, so a toast left from an earlier pass cannot satisfy
    // this check.
    EXPECT_TRUE(std::find(toasts.begin(), toasts.end(), k.failure) != toasts.end());
    EXPECT_NE(UIManager::Instance().GetPanel(k.panel), nullptr);
    // A failed offer stays open, so it is closed here before the next one is shown.
    UIManager::Instance().HidePanel(k.panel);
    Run(0.6);
  }
}

TEST_F(DesktopHostOffersTest, TheAutomaticSuccessModePaysAtOnce) {
  hostapp::DesktopHost desktop(With(hostapp::VideoMode::Success));
  for (const Offer& k : Offers()) {
    SCOPED_TRACE(k.panel);
    const int before = k.reward();
    AskVideo(k.panel);
    // One frame is enough in this mode, although videoSeconds is still 3.
    Frame();
    EXPECT_EQ(k.reward(), before + k.by);
  }
}

TEST_F(DesktopHostOffersTest, ANeonSkinComesWithAVideoWatchedToTheEndOnly) {
  hostapp::DesktopHost desktop(With(hostapp::VideoMode::Interactive));
  UnlockSkinShopPanel* shop = Open<UnlockSkinShopPanel>();
  Run(0.8);
  ASSERT_TRUE(Click(shop->skinItems[1]->unlockBtn.get()));
  Run(1);
  desktop.CloseVideo();
  Run(0.2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin1"), 0);
  const auto toasts = desktop.toasts();
  EXPECT_TRUE(std::find(toasts.begin(), toasts.end(), "Failed to claim skin!") != toasts.end());
  // The same button is pressed again in the shop that stayed open: a failed try must not use up
  // the offer.
  ASSERT_TRUE(Click(shop->skinItems[1]->unlockBtn.get()));
  Run(3.5);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin1"), 1);
}

}  // namespace
}  // namespace game::testing
