// The gun shop: gun 0 owned on a fresh install, prices and "Owned" in both languages, buying with the price and
// one coin less, the stat bars filling, paging round the list.
#include "game/panels/gun_shop_panel.h"

#include "game/panels/get_coins_panel.h"
#include "game/panels/guns_item.h"
#include "game/panels/main_panel.h"
#include "game/panels/msg_panel.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Opens the shop and compares its labels, buttons and bars with the GunsItem entries, so stats and
// the tested purchase price come from the items themselves.
class GunShopPanelTest : public PanelTest {
 protected:
  // The half second lets the opening finish before a test clicks or pages.
  GunShopPanel* OpenShop() {
    GunShopPanel* shop = Open<GunShopPanel>();
    Run(0.5);
    return shop;
  }
  // Looks at the whole parent chain, so a button under a hidden parent counts as not shown; null
  // counts the same.
  static bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
};

TEST_F(GunShopPanelTest, GunZeroIsOwnedOnAFreshInstallAndTheOthersShowTheirPrice) {
  struct Case {
    Language language;
    const char* owned;
    const char* priceOfGun2;
  };
  for (const Case& k : {Case{Language::English, "Owned", "5000 Coins"}, Case{Language::Chinese, "已拥有", "5000 金币"}}) {
    SCOPED_TRACE(k.owned);
    CurrentLanguage::value = k.language;
    // Each language needs its own fresh install; otherwise the ownership saved in the first pass
    // would carry into the second.
    engine::PlayerPrefs::DeleteAll();
    GunShopPanel* shop = OpenShop();
    ASSERT_EQ(shop->gunsItems.size(), 5u);
    // The tests use one number as list index, gun id and preference key suffix, so the ids must
    // match the positions.
    for (size_t i = 0; i < shop->gunsItems.size(); ++i) EXPECT_EQ(shop->gunsItems[i]->id, static_cast<int>(i));
    EXPECT_EQ(shop->selectGunId, 0);
    // No hub is opened in this test, so the flag comes from opening the shop itself.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("KestraShootGun0"), 1);
    EXPECT_EQ(shop->GunPrice->text, k.owned);
    EXPECT_FALSE(Shown(shop->buyBtn.get()));
    EXPECT_TRUE(shop->gunsItems[0]->gameObject().activeSelf());
    shop->GetGun(2);
    EXPECT_EQ(shop->GunPrice->text, k.priceOfGun2);
    EXPECT_EQ(shop->GunName->text, k.language == Language::Chinese ? shop->gunsItems[2]->nameCh
                                                                    : shop->gunsItems[2]->name);
    EXPECT_TRUE(Shown(shop->buyBtn.get()));
    // Only the selected gun's object may be active; a previous one left on would show two at once.
    for (size_t i = 0; i < shop->gunsItems.size(); ++i) EXPECT_EQ(shop->gunsItems[i]->gameObject().activeSelf(), i == 2);
    UIManager::Instance().HidePanel<GunShopPanel>();
    Run(1.0);
  }
}

TEST_F(GunShopPanelTest, BuyingWithThePriceLeavesNothingAndOneCoinLessOpensTheCoinOffer) {
  for (int shortBy : {0, 1}) {
    SCOPED_TRACE(shortBy);
    // The first pass buys gun 1; without removing that record the second pass would find it owned
    // and have no buy button to click.
    engine::PlayerPrefs::DeleteKey("KestraShootGun1");
    MainPanel* hub = Open<MainPanel>();
    GunShopPanel* shop = OpenShop();
    shop->GetGun(1);
    const int price = shop->gunsItems[1]->price;
    // Set after both panels are open and without refreshing them, so the hub still shows its
    // earlier text. After a purchase it must read 0, and after a refusal it must still be that
    // earlier text.
    BrawnManager::Instance().Coins(price - shortBy);
    const std::string hubBefore = hub->coins->text;
    ASSERT_TRUE(Click(shop->buyBtn.get()));
    const bool bought = shortBy == 0;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("KestraShootGun1"), bought ? 1 : 0);
    EXPECT_EQ(BrawnManager::Instance().Coins(), bought ? 0 : price - 1);
    EXPECT_EQ(hub->coins->text, bought ? "0" : hubBefore);  // the counters follow a purchase
    if (bought) EXPECT_EQ(shop->coins->text, "0");
    EXPECT_EQ(Shown(shop->buyBtn.get()), !bought);
    EXPECT_EQ(UIManager::Instance().GetPanel<GetCoinsPanel>() != nullptr, !bought);
    MsgPanel* msg = UIManager::Instance().GetPanel<MsgPanel>();
    EXPECT_EQ(msg != nullptr, bought);
    // The message box is checked only after a purchase; in the other pass it is null, which the
    // line above requires.
    if (msg) EXPECT_EQ(msg->message->text, "Buy item successful!");
    // Hides all three whichever branch ran, so the second pass cannot find a panel left from the
    // first.
    for (const char* p : {"GunShopPanel", "GetCoinsPanel", "MsgPanel"}) UIManager::Instance().HidePanel(p);
    Run(1.0);
  }
}

TEST_F(GunShopPanelTest, TheBarsFillUpToTheGunsStats) {
  GunShopPanel* shop = OpenShop();
  shop->GetGun(3);
  EXPECT_FLOAT_EQ(shop->damageBar->fillAmount, 0.0f);  // each bar starts empty...
  // Long enough for the bars to reach their stats, so what is read next is their resting value.
  Run(3.0);
  const GunsItem& gun = *shop->gunsItems[3];
  const std::pair<engine::ui::Image*, float> bars[] = {{shop->damageBar.get(), gun.Damage},
                                                       {shop->accuracyBar.get(), gun.Accuracy},
                                                       {shop->fireRateBar.get(), gun.FireRate},
                                                       {shop->portablityBar.get(), gun.Portablity},
                                                       {shop->bulletsBar.get(), gun.Bullets}};
  for (auto [bar, stat] : bars) {
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->fillAmount, stat - 1e-4f);  // ...and stops at its stat, within one step
    // The fill may pass the stat by its last step of 0.01; the extra 0.0001 absorbs float
    // rounding.
    EXPECT_LT(bar->fillAmount, stat + 0.0101f);
  }
  // Another gun starts the bars again from empty, without the first gun's fill running on.
  shop->GetGun(0);
  // Only the upper bound matters here: a fill still running for gun 3 would push the bar past gun
  // 0's damage.
  Run(3.0);
  EXPECT_LT(shop->damageBar->fillAmount, shop->gunsItems[0]->Damage + 0.0101f);
}

TEST_F(GunShopPanelTest, TheArrowsPageRoundTheList) {
  GunShopPanel* shop = OpenShop();
  // With five guns, going back from 0 wraps to 4, and going forward from 4 wraps to 0.
  ASSERT_TRUE(Click(shop->prevBtn.get()));
  EXPECT_EQ(shop->selectGunId, 4);
  ASSERT_TRUE(Click(shop->nextBtn.get()));
  EXPECT_EQ(shop->selectGunId, 0);
}

}  // namespace
}  // namespace game::testing
