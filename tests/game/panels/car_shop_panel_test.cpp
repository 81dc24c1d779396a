// The car shop: buying with coins, choosing the car to drive, paging, the choice surviving a restart, the stand.
#include "game/panels/car_shop_panel.h"

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tree.h"
#include "game/panels/car_look.h"
#include "game/panels/car_shop_preview.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/main_panel.h"
#include "game/panels/msg_panel.h"
#include "game/state/player_data_controller.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class CarShopPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
    StartController();
  }
  static void StartController() {
    ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  }
  static PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
  /// The record as the save file holds it.
  PlayerDataSerializeable FileRecord() {
    PlayerDataSerializeable copy = Record();
    PlayerDataController::Instance->Load();
    std::swap(copy, Record());
    return copy;
  }
  /// Opens the shop and waits for its pop-in to end.
  CarShopPanel* OpenShop() {
    CarShopPanel* shop = Open<CarShopPanel>();
    Run(0.5);
    return shop;
  }
  /// Turns to car `number` with the shop's own arrow.
  void TurnTo(CarShopPanel* shop, int number) {
    while (shop->pageIndex + 1 != number) ASSERT_TRUE(Click(shop->NextBtn.get()));
  }
  static bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
};

TEST_F(CarShopPanelTest, ABalanceEqualToThePriceBuysTheCarAndLeavesNothing) {
  struct Case {
    Language language;
    const char* message;
  };
  for (const Case& k : {Case{Language::English, "Buy item successful!"}, Case{Language::Chinese, "购买商品成功!"}}) {
    SCOPED_TRACE(k.message);
    CurrentLanguage::value = k.language;
    Record().CarsList[1].isLocked = true;
    ASSERT_EQ(Record().CarsList[1].UnlockPrice, 2500);
    BrawnManager::Instance().Coins(2500);
    MainPanel* hub = Open<MainPanel>();
    CarShopPanel* shop = OpenShop();
    TurnTo(shop, 2);
    EXPECT_TRUE(Shown(shop->BuyBtn.get()));
    EXPECT_TRUE(Shown(shop->Carcoins.get()));
    EXPECT_EQ(shop->Carcoins->text, "2500");
    EXPECT_TRUE(shop->lockBadge->activeInHierarchy());

    ASSERT_TRUE(Click(shop->BuyBtn.get()));
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
    EXPECT_EQ(shop->coins->text, "0");
    EXPECT_EQ(hub->coins->text, "0");
    EXPECT_FALSE(Record().CarsList[1].isLocked);
    EXPECT_FALSE(FileRecord().CarsList[1].isLocked);
    // The page now shows an owned car: no price, no buy button.
    EXPECT_FALSE(Shown(shop->BuyBtn.get()));
    EXPECT_FALSE(Shown(shop->Carcoins.get()));
    EXPECT_FALSE(shop->lockBadge->activeInHierarchy());
    MsgPanel* msg = UIManager::Instance().GetPanel<MsgPanel>();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->message->text, k.message);
    EXPECT_EQ(UIManager::Instance().GetPanel<GetCoinsPanel>(), nullptr);

    UIManager::Instance().HidePanel<MsgPanel>();
    UIManager::Instance().HidePanel<CarShopPanel>();
    Run(1.0);
  }
}

TEST_F(CarShopPanelTest, OneCoinLessOpensTheCoinOfferAndSpendsNothing) {
  BrawnManager::Instance().Coins(2499);
  CarShopPanel* shop = OpenShop();
  TurnTo(shop, 2);
  host.ClearCalls();
  ASSERT_TRUE(Click(shop->BuyBtn.get()));
  EXPECT_NE(UIManager::Instance().GetPanel<GetCoinsPanel>(), nullptr);
  EXPECT_EQ(BrawnManager::Instance().Coins(), 2499);
  EXPECT_TRUE(Record().CarsList[1].isLocked);
  EXPECT_TRUE(FileRecord().CarsList[1].isLocked);
  EXPECT_EQ(UIManager::Instance().GetPanel<MsgPanel>(), nullptr);
  EXPECT_TRUE(Calls("ADShowNative", "105").empty());  // the purchase placement comes only with a purchase
}

TEST_F(CarShopPanelTest, SelectingCarTwoDisablesSelectOnPageTwoOnly) {
  struct Case {
    Language language;
    const char* selected;
    const char* select;
  };
  for (const Case& k : {Case{Language::English, "Selected", "Select"}, Case{Language::Chinese, "已选择", "选择"}}) {
    SCOPED_TRACE(k.selected);
    CurrentLanguage::value = k.language;
    CarShopPanel* shop = OpenShop();
    TurnTo(shop, 2);
    ASSERT_TRUE(Click(shop->SelectBtn.get()));
    EXPECT_EQ(Record().CurrentSelectedVehicle, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Car_CurrentSelect"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Racingcar_FirstTime"), 1);
    for (int page = 0; page < 2 * static_cast<int>(shop->pages.size()); ++page) {
      SCOPED_TRACE("car " + std::to_string(shop->pageIndex + 1));
      const bool current = shop->pageIndex == 1;
      EXPECT_EQ(shop->SelectBtn->interactable, !current);
      EXPECT_EQ(shop->SelectText->text, current ? k.selected : k.select);
      EXPECT_TRUE(Shown(shop->SelectBtn.get()));  // never hidden, locked or not
      ASSERT_TRUE(Click(shop->NextBtn.get()));
    }
    UIManager::Instance().HidePanel<CarShopPanel>();
    Run(1.0);
  }
}

TEST_F(CarShopPanelTest, PagingWrapsBothWaysAndShowsOnePage) {
  CarShopPanel* shop = OpenShop();
  const int n = static_cast<int>(shop->pages.size());
  ASSERT_EQ(n, static_cast<int>(Record().CarsList.size()));
  auto shownPages = [&] {
    std::vector<int> on;
    for (int i = 0; i < n; ++i)
      if (shop->pages[static_cast<size_t>(i)]->activeSelf()) on.push_back(i);
    return on;
  };
  EXPECT_EQ(shop->pageIndex, 0);
  ASSERT_TRUE(Click(shop->PrevBtn.get()));
  EXPECT_EQ(shop->pageIndex, n - 1);
  EXPECT_EQ(shownPages(), std::vector<int>{n - 1});
  ASSERT_TRUE(Click(shop->NextBtn.get()));
  EXPECT_EQ(shop->pageIndex, 0);
  EXPECT_EQ(shownPages(), std::vector<int>{0});
  // The page shown and the car on the stand, the price and the ratings follow the page.
  ASSERT_TRUE(Click(shop->PrevBtn.get()));
  const PlayerCar& last = Record().CarsList.back();
  EXPECT_EQ(shop->preview->shownCar(), n);
  EXPECT_EQ(shop->Carcoins->text, std::to_string(last.UnlockPrice));
  EXPECT_FLOAT_EQ(shop->speedBar->fillAmount, last.Speed / CarShopPanel::kFullSpeed);
  EXPECT_FLOAT_EQ(shop->n2oBar->fillAmount, last.N2O / CarShopPanel::kFullN2O);
  // A new opening starts on the first car again.
  UIManager::Instance().HidePanel<CarShopPanel>();
  Run(1.0);
  EXPECT_EQ(OpenShop()->pageIndex, 0);
}

TEST_F(CarShopPanelTest, TheChoiceWinsOverTheStoredRecordAfterARestart) {
  CarShopPanel* shop = OpenShop();
  TurnTo(shop, 3);
  ASSERT_TRUE(Click(shop->SelectBtn.get()));
  // The record was saved with car 1 before the choice, and not since.
  EXPECT_EQ(FileRecord().CurrentSelectedVehicle, 1);

  rt.Clear();
  engine::PlayerPrefs::Reload();
  UIManager::Instance();
  StartController();
  EXPECT_EQ(Record().CurrentSelectedVehicle, 1);  // as the file says...
  OpenShop();
  EXPECT_EQ(Record().CurrentSelectedVehicle, 3);  // ...until the shop applies the choice
}

TEST_F(CarShopPanelTest, TheStandShowsTheCarInTheSkinInUseAndHidesUnderADialog) {
  engine::PlayerPrefs::SetInt("CurrentSkinNum", 2);  // Ocean Blue of the skin tab
  CarShopPanel* shop = OpenShop();
  CarShopPreview* stand = shop->preview.get();
  ASSERT_NE(stand, nullptr);
  Frame();
  ASSERT_NE(stand->look(), nullptr);
  EXPECT_EQ(stand->look()->carNumber, 1);
  EXPECT_EQ(stand->look()->skin, 2);
  for (engine::MeshRenderer* paint : stand->look()->PaintRenderers())
    EXPECT_EQ(paint->material.color, (engine::Color{0x1e / 255.0f, 0x6f / 255.0f, 0xd8 / 255.0f, 1}));
  // The camera draws into the stand's frame, and only while nothing else covers it.
  ASSERT_NE(stand->camera(), nullptr);
  EXPECT_TRUE(stand->camera()->enabled());
  engine::Rect frame = engine::ui::ScreenRect(*stand->window.get());
  EXPECT_NEAR(stand->camera()->rect.x * 1280, frame.x, 0.5);
  EXPECT_NEAR(stand->camera()->rect.width * 1280, frame.width, 0.5);
  UIManager::Instance().ShowPanel<MsgPanel>();
  Run(0.5);
  EXPECT_FALSE(stand->camera()->enabled());
  UIManager::Instance().HidePanel<MsgPanel>();
  Run(1.0);
  EXPECT_TRUE(stand->camera()->enabled());
  // A small card over a corner of the frame (an advert icon) leaves the car where it is.
  engine::GameObject* card = engine::GameObject::Create("CornerCard", true);
  card->transform().SetParent(UIManager::Instance().canvasTrans.get(), false);
  card->AddComponent<engine::ui::Image>();
  auto* rect = static_cast<engine::RectTransform*>(&card->transform());
  rect->anchorMin = {0, 0};
  rect->anchorMax = {0, 0};
  rect->pivot = {0, 1};
  rect->sizeDelta = {130, 130};  // the canvas is as large as the 1280 x 720 screen: units are pixels
  rect->anchoredPosition = {frame.x, frame.y + frame.height};
  Frame();
  EXPECT_TRUE(stand->camera()->enabled());
  engine::Destroy(card);
  // Closing the shop takes the stand away.
  UIManager::Instance().HidePanel<CarShopPanel>();
  Run(1.0);
  EXPECT_EQ(engine::Objects::Find("CarShopStudio"), nullptr);
}


TEST_F(CarShopPanelTest, EveryCarFillsTheFrameAtEveryAngleWithoutLeavingIt) {
  CarShopPanel* shop = OpenShop();
  CarShopPreview* stand = shop->preview.get();
  ASSERT_NE(stand, nullptr);
  stand->turnSpeed = 360;  // a full turn a second
  for (int car = 1; car <= 5; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    TurnTo(shop, car);
    Run(0.2);
    ASSERT_EQ(stand->shownCar(), car);
    engine::Camera* cam = stand->camera();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->enabled());
    const engine::Vector3 eye = cam->transform().position();
    float widest = 0;
    for (int step = 0; step < 12; ++step) {
      Run(1.0 / 12);
      // The framing holds still while the car turns.
      EXPECT_LT((cam->transform().position() - eye).magnitude(), 1e-3f) << "step " << step;
      engine::GameObject* studio = engine::Objects::Find("CarShopStudio");
      ASSERT_NE(studio, nullptr);
      auto corners = [](const engine::Bounds& b) {
        std::vector<engine::Vector3> out;
        for (int c = 0; c < 8; ++c)
          out.push_back({c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y, c & 4 ? b.max().z : b.min().z});
        return out;
      };
      // Points round the rims of the turntable's discs (their boxes' corners lie outside the discs).
      auto rims = [](const engine::Bounds& b) {
        std::vector<engine::Vector3> out;
        for (int i = 0; i < 16; ++i)
          for (float y : {b.min().y, b.max().y}) {
            const float a = static_cast<float>(i) * 3.14159265f / 8;
            out.push_back({b.center.x + b.extents.x * std::cos(a), y, b.center.z + b.extents.z * std::sin(a)});
          }
        return out;
      };
      // Nothing of the car or the stand leaves the frame.
      for (engine::MeshRenderer* r : studio->GetComponentsInChildren<engine::MeshRenderer>(false))
        for (const engine::Vector3& p :
             r->gameObject().name().rfind("Stand", 0) == 0 ? rims(r->bounds()) : corners(r->bounds())) {
          const engine::Vector3 v = cam->WorldToViewportPoint(p);
          EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
              << r->gameObject().transform().path() << " leaves the frame at step " << step << ": " << v.x << ", "
              << v.y;
        }
      float left = 1, right = 0;
      for (engine::MeshRenderer* r : stand->look()->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false))
        for (const engine::Vector3& p : corners(r->bounds())) {
          const float x = cam->WorldToViewportPoint(p).x;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      widest = std::max(widest, right - left);
    }
    EXPECT_GT(widest, 0.55f) << "the car is lost in its frame";
  }
}

}  // namespace
}  // namespace game::testing
