// The video skin shop: skin 0 in use from the start, a skin unlocked only by a video watched to the end, and the car
// wearing this shop's skin once one is put in use.
#include "game/panels/unlock_skin_shop_panel.h"

#include "game/panels/car_look.h"
#include "game/panels/unlock_panel.h"
#include "game/panels/unlock_skin_item.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Drives the shop through its item buttons and checks three things against each other: the skin
// states in PlayerPrefs, the buttons each item shows, and the calls the host logs. A stored state
// of 0 is locked, 1 is unlocked but not in use, and 2 is in use. States a test needs are written
// or deleted before the shop opens.
class UnlockSkinShopPanelTest : public PanelTest {
 protected:
  UnlockSkinShopPanel* OpenShop() {
    UnlockSkinShopPanel* shop = Open<UnlockSkinShopPanel>();
    Run(0.5);
    return shop;
  }
  // A null component counts as not shown, and so does a button whose parent is switched off.
  static bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  // Alert texts in call order since the log was last cleared.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> out;
    for (auto& c : host.CallsTo("ADShowAlert")) out.push_back(c.text);
    return out;
  }
};

TEST_F(UnlockSkinShopPanelTest, AFreshInstallHasSkinZeroInUseAndTheRestLocked) {
  UnlockSkinShopPanel* shop = OpenShop();
  ASSERT_GE(shop->skinItems.size(), 6u);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin0"), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentMarwickSkinNum"), 0);
  EXPECT_TRUE(Shown(shop->skinItems[0]->UsedBtn.get()));
  EXPECT_FALSE(Shown(shop->skinItems[0]->unlockBtn.get()));
  for (size_t i = 1; i < shop->skinItems.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin" + std::to_string(i)), 0);
    EXPECT_TRUE(Shown(shop->skinItems[i]->unlockBtn.get()));
    EXPECT_FALSE(Shown(shop->skinItems[i]->unlockedBtn.get()));
  }
}

TEST_F(UnlockSkinShopPanelTest, OnlyAWatchedVideoUnlocksTheSkin) {
  struct Case {
    bool watched;
    Language language;
    const char* alert;
  };
  const Case cases[] = {
      {true, Language::English, "Congratulations on successfully obtaining a new skin!"},
      {true, Language::Chinese, "恭喜成功获得新皮肤!"},
      {false, Language::English, "Failed to claim skin!"},
      {false, Language::Chinese, "领取皮肤失败!"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.alert);
    CurrentLanguage::value = k.language;
    // A watched case leaves skin 3 at state 1; without its key the skin is locked again when the
    // next shop opens.
    engine::PlayerPrefs::DeleteKey("MarWickItemSkin3");
    UnlockSkinShopPanel* shop = OpenShop();
    host.ClearCalls();
    ASSERT_TRUE(Click(shop->skinItems[3]->unlockBtn.get()));
    // The shop keeps the number of the skin the video was asked for.
    EXPECT_EQ(shop->tempId, 3);
    const auto* request = host.Last();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->method, "TestADShowVideo");
    EXPECT_EQ(request->text, "unlockSkin");
    // The level-unlock dialog is not what the skin's button offers.
    EXPECT_EQ(UIManager::Instance().GetPanel<UnlockPanel>(), nullptr);
    host.Answer(*request, k.watched ? "callMsg" : "callFail", k.watched ? "ok" : "");
    Frame();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin3"), k.watched ? 1 : 0);
    EXPECT_EQ(Shown(shop->skinItems[3]->unlockedBtn.get()), k.watched);
    EXPECT_EQ(Shown(shop->skinItems[3]->unlockBtn.get()), !k.watched);
    // Comparing the whole list also proves that the answer raised one alert and no second one.
    EXPECT_EQ(Alerts(), std::vector<std::string>{k.alert});
    UIManager::Instance().HidePanel<UnlockSkinShopPanel>();
    // Gives the shop time to close, so that the next case opens it anew with its own language and
    // stored state.
    Run(1.0);
  }
}

// The reply comes a second after the shop was hidden, so handling it must not depend on the panel
// still being open.
TEST_F(UnlockSkinShopPanelTest, AnAnswerAfterTheShopClosedStillGivesTheSkin) {
  UnlockSkinShopPanel* shop = OpenShop();
  host.ClearCalls();
  shop->UnLock(2);
  const auto* request = host.Last();
  ASSERT_NE(request, nullptr);
  UIManager::Instance().HidePanel<UnlockSkinShopPanel>();
  Run(1.0);
  host.Answer(*request, "callMsg", "ok");
  Frame();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin2"), 1);
}

TEST_F(UnlockSkinShopPanelTest, UsingAnUnlockedSkinDressesTheCarInIt) {
  engine::PlayerPrefs::SetInt("MarWickItemSkin4", 1);
  UnlockSkinShopPanel* shop = OpenShop();
  ASSERT_TRUE(Click(shop->skinItems[4]->unlockedBtn.get()));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin4"), 2);
  // The skin used before drops from 2 to 1: it stays unlocked, and only skin 4 is marked as in
  // use.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MarWickItemSkin0"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentMarwickSkinNum"), 4);
  // The worn shop is named by the PlayerPrefs key that holds its current skin number.
  EXPECT_EQ(CarLook::WornSkinShop(), "CurrentMarwickSkinNum");
  EXPECT_TRUE(Shown(shop->skinItems[4]->UsedBtn.get()));
  EXPECT_FALSE(Shown(shop->skinItems[4]->unlockedBtn.get()));
}

}  // namespace
}  // namespace game::testing
