// The coin offer: 2500 coins for a watched video, the open counters refreshed, an alert either way.
#include "game/panels/get_coins_panel.h"

#include "game/panels/main_panel.h"
#include "tests/game/panels/fake_shop.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Plays the host's side of a rewarded video: WatchVideo opens the offer, presses the button and
// answers the request, and the tests then check wallet, counters and alerts.
class GetCoinsPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Marks the first start as done, so a hub opened by a test does not run its first-start setup.
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  }
  /// Opens the offer, presses the free button, and has the host answer the video.
  GetCoinsPanel* WatchVideo(bool watched) {
    GetCoinsPanel* offer = Open<GetCoinsPanel>();
    // Drops the calls made while opening, so the last call after the click is the video request
    // and Alerts sees only this attempt.
    host.ClearCalls();
    EXPECT_TRUE(Click(offer->freeBtn.get()));
    const auto* request = host.Last();
    EXPECT_NE(request, nullptr);
    // EXPECT_NE does not stop the function, so the null case returns here before the request is
    // dereferenced.
    if (!request) return offer;
    EXPECT_EQ(request->method, "TestADShowVideo");
    EXPECT_EQ(request->text, "Coins");
    host.Answer(*request, watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
    return offer;
  }
  std::vector<std::string> Alerts() const {
    std::vector<std::string> out;
    for (auto& c : host.CallsTo("ADShowAlert")) out.push_back(c.text);
    return out;
  }
};

TEST_F(GetCoinsPanelTest, FromAShopAWatchedVideoUpdatesEveryOpenCounter) {
  // 300 coins plus the 2500 reward gives the 2800 expected in the wallet, the stored preference
  // and every counter.
  BrawnManager::Instance().Coins(300);
  MainPanel* hub = Open<MainPanel>();
  FakeShopPanel* carShop = FakeShopPanel::OpenAs("CarShopPanel");
  FakeShopPanel* skinShop = FakeShopPanel::OpenAs("SkinShopPanel");
  FakeShopPanel* gunShop = FakeShopPanel::OpenAs("GunShopPanel");
  WatchVideo(true);
  EXPECT_EQ(BrawnManager::Instance().Coins(), 2800);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TarnoCoins"), 2800);
  EXPECT_EQ(hub->coins->text, "2800");
  // Every open shop that shows the balance shows the new one, each once.
  for (FakeShopPanel* shop : {carShop, skinShop, gunShop}) EXPECT_EQ(shop->coinsShown, std::vector<int>{2800});
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<GetCoinsPanel>(), nullptr);
  EXPECT_EQ(Calls("ADShowNative", "106").size(), 1u);  // its hide hands back to the hub
}

TEST_F(GetCoinsPanelTest, WithoutTheHubOrAShopOpenTheCoinsStillArrive) {
  // No counter is open to refresh, so this shows that crediting the coins does not depend on
  // finding one.
  WatchVideo(true);
  EXPECT_EQ(BrawnManager::Instance().Coins(), 2500);
}

TEST_F(GetCoinsPanelTest, TheAlertSaysWhatHappenedInThePlayersLanguage) {
  struct Case {
    Language language;
    bool watched;
    const char* alert;
  };
  const Case cases[] = {
      {Language::English, true, "Congratulations on successfully get 2500 coins!"},
      {Language::Chinese, true, "恭喜成功领取2500金币!"},
      {Language::English, false, "Failed to collect coins!"},
      {Language::Chinese, false, "领取金币失败!"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.alert);
    CurrentLanguage::value = k.language;
    // Starting from 10 tells adding from overwriting: a watched video gives 2510, a failed one
    // leaves 10.
    BrawnManager::Instance().Coins(10);
    GetCoinsPanel* offer = WatchVideo(k.watched);
    // Comparing the whole list also proves that there was exactly one alert.
    EXPECT_EQ(Alerts(), std::vector<std::string>{k.alert});
    EXPECT_EQ(BrawnManager::Instance().Coins(), k.watched ? 2510 : 10);
    Run(0.6);
    // A video not watched leaves the offer open for another try.
    EXPECT_EQ(UIManager::Instance().GetPanel<GetCoinsPanel>() == offer, !k.watched);
    // Closes the offer that a failed video left open, so the next case starts with a new one.
    UIManager::Instance().HidePanel<GetCoinsPanel>();
    Run(0.6);
  }
}

TEST_F(GetCoinsPanelTest, NoThanksClosesTheOfferAndAskedNothing) {
  GetCoinsPanel* offer = Open<GetCoinsPanel>();
  EXPECT_EQ(Calls("ADShowNative", "101").size(), 1u);
  // The opening placement has been checked; from here only calls caused by the refusal are
  // recorded.
  host.ClearCalls();
  ASSERT_TRUE(Click(offer->noBtn.get()));
  EXPECT_TRUE(host.CallsTo("TestADShowVideo").empty());
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<GetCoinsPanel>(), nullptr);
  EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
}

}  // namespace
}  // namespace game::testing
