// The stamina offer: 2 points for a watched video, with no cap; the open counters refreshed.
#include "game/panels/brawn_panel.h"

#include "game/panels/main_panel.h"
#include "tests/game/panels/fake_shop.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Stands in for the host in a video advert. WatchVideo opens the offer, clicks its button, checks
// the request that reached the host and answers it with callMsg or callFail. The tests then
// compare the stamina value, the open panels and the alerts. Passes of a loop share the UI and the
// recorded calls, so each pass sets its own starting value and tidies up after itself.
class BrawnPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
    BrawnManager::Instance().GetBrawnsTime(start.ToString());
  }
  // A failed ASSERT leaves only this helper, so the calling test still runs its own checks.
  void WatchVideo(bool watched) {
    BrawnPanel* offer = Open<BrawnPanel>();
    // Drops calls made while the panel opened, so Last() must come from the click.
    host.ClearCalls();
    ASSERT_TRUE(Click(offer->freeBtn.get()));
    ASSERT_NE(host.Last(), nullptr);
    EXPECT_EQ(host.Last()->method, "TestADShowVideo");
    EXPECT_EQ(host.Last()->text, "Brawns");
    host.Answer(*host.Last(), watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
  }
};

TEST_F(BrawnPanelTest, AWatchedVideoGoesAboveTheMaximum) {
  struct Case {
    int before, after;
    const char* hubText;
  };
  // From 10 the reward goes past the maximum, from 9 it crosses it, and from 0 it stays below,
  // where the clock must remain visible.
  for (Case k : {Case{10, 12, "12/10"}, Case{9, 11, "11/10"}, Case{0, 2, "2/10"}}) {
    SCOPED_TRACE(k.hubText);
    BrawnManager::Instance().Brawns(k.before);
    MainPanel* hub = Open<MainPanel>();
    FakeShopPanel* shop = FakeShopPanel::OpenAs("ShopPanel");
    WatchVideo(true);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), k.after);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Brawns"), k.after);
    EXPECT_EQ(hub->brawns->text, k.hubText);
    EXPECT_EQ(hub->brawnsTime->gameObject().activeSelf(), k.after < 10);  // the clock hides at the maximum
    // One entry means one refresh, already carrying the new value.
    EXPECT_EQ(shop->brawnsShown, std::vector<int>{k.after});
    EXPECT_EQ(Calls("ADShowAlert", "Congratulations on successfully get 2 brawns!").size(), 1u);
    Run(0.6);
    EXPECT_EQ(UIManager::Instance().GetPanel<BrawnPanel>(), nullptr);
    UIManager::Instance().HidePanel<MainPanel>();
    UIManager::Instance().HidePanel("ShopPanel");
    // The next pass needs a new shop whose list of refreshes starts empty.
    engine::Destroy(&shop->gameObject());
    Run(0.6);
  }
}

TEST_F(BrawnPanelTest, AVideoNotWatchedGivesNothingAndTheOfferStays) {
  for (Language lang : {Language::English, Language::Chinese}) {
    CurrentLanguage::value = lang;
    BrawnManager::Instance().Brawns(3);
    WatchVideo(false);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 3);
    EXPECT_EQ(Calls("ADShowAlert", lang == Language::Chinese ? "领取体力失败!" : "Failed to collect brawns!").size(), 1u);
    Run(0.6);
    EXPECT_NE(UIManager::Instance().GetPanel<BrawnPanel>(), nullptr);
    // The answer of a later request still counts.
    host.ClearCalls();
  }
}

}  // namespace
}  // namespace game::testing
