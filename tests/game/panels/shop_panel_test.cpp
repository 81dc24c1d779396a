// The coin shops — the skin shop and the two tabs of the skin-and-wear shop: what a fresh install owns, buying with
// the price and with one coin less, one item in use at a time, and what the player's car wears afterwards.
#include "game/panels/shop_panel.h"

#include <functional>

#include "game/panels/car_look.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/main_panel.h"
#include "game/panels/skin_item.h"
#include "game/panels/skin_shop_panel.h"
#include "game/panels/wear_item.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

/// One list of a coin shop, reached through its live panel.
struct Shelf {
  const char* name;
  const char* panel;
  const char* itemKey;
  const char* inUseKey;
  /// Opens the list's panel (and tab) and returns its items.
  std::function<std::vector<ShopItem*>()> open;
  std::function<void(int)> buy;
  std::function<void(int)> use;
  /// Skin 0 of a skin list is owned and in use from the start; no wear is.
  bool firstOwned;
};

template <class Item>
std::vector<ShopItem*> Items(const std::vector<engine::Ref<Item>>& refs) {
  std::vector<ShopItem*> out;
  for (auto& r : refs) out.push_back(r.get());
  return out;
}

class CoinShopTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  }
  template <class T>
  T* OpenPanel() {
    T* p = Open<T>();
    Run(0.5);
    return p;
  }
  std::vector<Shelf> Shelves() {
    UIManager& ui = UIManager::Instance();
    return {
        {"skin shop", "SkinShopPanel", "TarnoItemSkin", "CurrentTarnoSkinNum",
         [this] { return Items(OpenPanel<SkinShopPanel>()->skinItems); },
         [&ui](int i) { ui.GetPanel<SkinShopPanel>()->Buy(i); }, [&ui](int i) { ui.GetPanel<SkinShopPanel>()->Use(i); },
         true},
        {"skin tab", "ShopPanel", "RunItemSkin", "CurrentSkinNum",
         [this] { return Items(OpenPanel<ShopPanel>()->skinItems); },
         [&ui](int i) { ui.GetPanel<ShopPanel>()->Buy(i); }, [&ui](int i) { ui.GetPanel<ShopPanel>()->Use(i); }, true},
        {"wear tab", "ShopPanel", "RunItemWear", "CurrentWearNum",
         [this] {
           ShopPanel* shop = OpenPanel<ShopPanel>();
           shop->ChangeWearForm();
           return Items(shop->wearItems);
         },
         [&ui](int i) { ui.GetPanel<ShopPanel>()->BuyWear(i); },
         [&ui](int i) { ui.GetPanel<ShopPanel>()->UseWear(i); }, false},
    };
  }
  void Close(const Shelf& s) {
    UIManager::Instance().HidePanel(s.panel);
    UIManager::Instance().HidePanel<GetCoinsPanel>();
    Run(1.0);
  }
  static int Stored(const Shelf& s, int id) { return engine::PlayerPrefs::GetInt(s.itemKey + std::to_string(id)); }
  static bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  /// What the item shows: 0 price and buy, 1 use, 2 in use.
  static int Display(ShopItem* item) {
    const bool price = item->priceObj && item->priceObj->activeInHierarchy();
    if (price && Shown(item->buyBtn.get()) && !Shown(item->UseBtn.get()) && !Shown(item->UsedBtn.get())) return 0;
    if (!price && !Shown(item->buyBtn.get()) && Shown(item->UseBtn.get()) && !Shown(item->UsedBtn.get())) return 1;
    if (!price && !Shown(item->buyBtn.get()) && !Shown(item->UseBtn.get()) && Shown(item->UsedBtn.get())) return 2;
    return -1;
  }
};

TEST_F(CoinShopTest, AFreshInstallOwnsSkinZeroInUseAndNoWear) {
  for (const Shelf& s : Shelves()) {
    SCOPED_TRACE(s.name);
    std::vector<ShopItem*> items = s.open();
    ASSERT_GE(items.size(), s.firstOwned ? 6u : 4u);
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(items[i], nullptr);
      EXPECT_EQ(items[i]->id, static_cast<int>(i));
      const int expected = s.firstOwned && i == 0 ? 2 : 0;
      EXPECT_EQ(Stored(s, static_cast<int>(i)), expected);
      EXPECT_EQ(Display(items[i]), expected);
    }
    EXPECT_EQ(engine::PlayerPrefs::HasKey(s.inUseKey), s.firstOwned);
    if (s.firstOwned) EXPECT_EQ(engine::PlayerPrefs::GetInt(s.inUseKey), 0);
    Close(s);
  }
  // Opening again changes nothing once skin 0 has been given.
  engine::PlayerPrefs::SetInt("RunItemSkin0", 1);
  OpenPanel<ShopPanel>();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RunItemSkin0"), 1);
}

TEST_F(CoinShopTest, BuyingWithThePriceLeavesNothingAndOneCoinLessOpensTheCoinOffer) {
  for (const Shelf& s : Shelves()) {
    for (int shortBy : {0, 1}) {
      SCOPED_TRACE(std::string(s.name) + (shortBy ? ", one coin short" : ", exact price"));
      engine::PlayerPrefs::DeleteKey(s.itemKey + std::string("2"));
      MainPanel* hub = Open<MainPanel>();
      std::vector<ShopItem*> items = s.open();
      ShopItem* item = items[2];
      ASSERT_GT(item->price, 0);
      BrawnManager::Instance().Coins(item->price - shortBy);
      const std::string hubBefore = hub->coins->text;
      s.buy(2);
      const bool bought = shortBy == 0;
      EXPECT_EQ(BrawnManager::Instance().Coins(), bought ? 0 : item->price - 1);
      EXPECT_EQ(Stored(s, 2), bought ? 1 : 0);
      EXPECT_EQ(Display(item), bought ? 1 : 0);
      EXPECT_EQ(UIManager::Instance().GetPanel<GetCoinsPanel>() != nullptr, !bought);
      EXPECT_EQ(hub->coins->text, bought ? "0" : hubBefore);  // the hub follows a purchase
      Close(s);
    }
  }
}

TEST_F(CoinShopTest, UsingAnItemPutsTheOneBeforeBackToOwned) {
  for (const Shelf& s : Shelves()) {
    SCOPED_TRACE(s.name);
    std::vector<ShopItem*> items = s.open();
    engine::PlayerPrefs::SetInt(s.itemKey + std::string("1"), 1);
    engine::PlayerPrefs::SetInt(s.itemKey + std::string("3"), 1);
    s.use(1);
    s.use(3);
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      const int expected = i == 3 ? 2 : (i == 1 || (s.firstOwned && i == 0)) ? 1 : 0;
      EXPECT_EQ(Stored(s, static_cast<int>(i)), expected);
      EXPECT_EQ(Display(items[i]), expected);
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt(s.inUseKey), 3);
    Close(s);
  }
}

TEST_F(CoinShopTest, TheCarWearsTheSkinOfTheShopWhereOneWasLastPutInUse) {
  auto shelves = Shelves();
  shelves[0].open();  // the skin shop
  engine::PlayerPrefs::SetInt("TarnoItemSkin4", 1);
  shelves[0].use(4);
  EXPECT_EQ(CarLook::WornSkinShop(), "CurrentTarnoSkinNum");
  Close(shelves[0]);
  shelves[1].open();  // the skin tab of the other shop
  EXPECT_EQ(CarLook::WornSkinShop(), "CurrentTarnoSkinNum");  // opening a shop is not choosing
  engine::PlayerPrefs::SetInt("RunItemSkin5", 1);
  shelves[1].use(5);
  EXPECT_EQ(CarLook::WornSkinShop(), "CurrentSkinNum");
}

TEST_F(CoinShopTest, TheTabsShowOneViewAtATime) {
  ShopPanel* shop = OpenPanel<ShopPanel>();
  EXPECT_TRUE(shop->RoleForm->activeSelf());
  EXPECT_FALSE(shop->WearForm->activeSelf());
  ASSERT_TRUE(Click(shop->WearBtn.get()));
  EXPECT_FALSE(shop->RoleForm->activeSelf());
  EXPECT_TRUE(shop->WearForm->activeSelf());
  ASSERT_TRUE(Click(shop->RoleBtn.get()));
  EXPECT_TRUE(shop->RoleForm->activeSelf());
  EXPECT_FALSE(shop->WearForm->activeSelf());
}

TEST_F(CoinShopTest, ItemButtonsActOnTheShopTheItemSitsIn) {
  // Both skin shops list SkinItems; a click buys in the shop that shows the item.
  BrawnManager::Instance().Coins(100000);
  ShopPanel* shop = OpenPanel<ShopPanel>();
  ASSERT_TRUE(Click(shop->skinItems[3]->buyBtn.get()));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RunItemSkin3"), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("TarnoItemSkin3"));
  ASSERT_TRUE(Click(shop->skinItems[3]->UseBtn.get()));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentSkinNum"), 3);
  ASSERT_TRUE(Click(shop->WearBtn.get()));
  Frame();  // the wear cells start with their tab
  ASSERT_TRUE(Click(shop->wearItems[1]->buyBtn.get()));
  ASSERT_TRUE(Click(shop->wearItems[1]->UseBtn.get()));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentWearNum"), 1);
  EXPECT_EQ(shop->wearItems[1]->priceText->text, std::to_string(shop->wearItems[1]->price));
  EXPECT_EQ(shop->skinItems[1]->priceText->text, "X" + std::to_string(shop->skinItems[1]->price));
}

}  // namespace
}  // namespace game::testing
