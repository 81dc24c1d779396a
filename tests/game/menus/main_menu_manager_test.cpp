// The classic menus' screens, popups, back key, counters, promotion and links, in the shipped hub scene.
#include "game/menus/main_menu_manager.h"

#include <gtest/gtest.h>

#include "game/menus/promo_click_controller.h"
#include "game/state/m_constants.h"
#include "game/state/promo_data_controller.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

using M = MenuNames;

// Plays through the classic menus in the real hub scene: screens, popups, the back key, counters,
// promotion, the rating dialog and opened addresses. Tests that depend on the player's record
// change it first and then call OpenGarage, which brings the menus up on the garage screen. Back
// presses are checked against a history that starts as main menu, then garage, and leaving its
// last screen returns to the hub. Opened addresses are read from a list instead of from a browser.
class MainMenuManagerTest : public MenusTest {};

TEST_F(MainMenuManagerTest, TheHubsGarageButtonOpensTheGarageAndBackGoesToTheMainMenuThenTheHub) {
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  EXPECT_FALSE(GarageRequest::isGoToGrage) << "the wish is used up";
  EXPECT_EQ(Shown(menus), static_cast<int>(M::VEHICLE_MENU));
  EXPECT_TRUE(Visible(menus, M::VEHICLE_MENU));
  EXPECT_FALSE(Visible(menus, M::MAIN_MENU));
  EXPECT_TRUE(menus->backButton->activeSelf());
  EXPECT_FALSE(HubShown()) << "the hub steps aside for the garage";

  PressBack();
  EXPECT_EQ(Shown(menus), static_cast<int>(M::MAIN_MENU));
  EXPECT_TRUE(Visible(menus, M::MAIN_MENU));
  EXPECT_FALSE(Visible(menus, M::VEHICLE_MENU));
  EXPECT_FALSE(menus->backButton->activeSelf());

  // With one screen left the back key leaves the classic menus for the hub (the game does not quit).
  PressBack();
  EXPECT_EQ(Menus(), nullptr);
  // The old pointer is still usable: leaving the menus switches their object off and does not
  // destroy it, although Menus() no longer finds it.
  EXPECT_FALSE(menus->gameObject().activeSelf());
  EXPECT_TRUE(HubShown());
  EXPECT_FALSE(rt.quitRequested());
  EXPECT_EQ(UIManager::Instance().GetPanel("ExitPanel"), nullptr) << "the press that left the menus is not the hub's";
}

TEST_F(MainMenuManagerTest, APanelOpenOverTheMenusTakesTheBackKeyFirst) {
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  ASSERT_NE(UIManager::Instance().ShowPanel("MsgPanel"), nullptr);
  // Lets the panel finish opening before the key is pressed; the second wait covers its closing.
  Run(1.0);
  PressBack();
  Run(1.0);
  EXPECT_EQ(UIManager::Instance().GetPanel("MsgPanel"), nullptr);
  EXPECT_EQ(Shown(menus), static_cast<int>(MenuNames::VEHICLE_MENU)) << "the menus kept their screen";
}

// Each showMenu adds to the history, repeats included. In the last case it holds main, garage,
// modes, worlds, so three presses show modes, garage and main, and a fourth leaves for the hub.
TEST_F(MainMenuManagerTest, BackWalksTheHistoryOneScreenAtATime) {
  struct Case {
    std::vector<M> shown;      // screens shown after the garage opened (history starts main, garage)
    std::vector<M> afterBack;  // the screen after each back press; the press after the last leaves the menus
  };
  const Case cases[] = {
      {{}, {M::MAIN_MENU}},
      {{M::MAIN_MENU, M::VEHICLE_MENU}, {M::MAIN_MENU, M::VEHICLE_MENU, M::MAIN_MENU}},
      {{M::MODE_SELCT_MENU, M::ENVIORNMENT_SELECTION}, {M::MODE_SELCT_MENU, M::VEHICLE_MENU, M::MAIN_MENU}},
  };
  for (const Case& c : cases) {
    MainMenuManager* menus = OpenGarage();
    ASSERT_NE(menus, nullptr);
    for (M m : c.shown) menus->showMenu(static_cast<int>(m));
    for (size_t i = 0; i < c.afterBack.size(); ++i) {
      PressBack();
      // Stops before the screen checks if a press left the menus too early.
      ASSERT_NE(Menus(), nullptr) << "press " << i + 1;
      EXPECT_EQ(Shown(menus), static_cast<int>(c.afterBack[i])) << "press " << i + 1;
      // Despite its name, after a back press this field holds the screen now shown.
      EXPECT_EQ(menus->previousMenuName, c.afterBack[i]);
      // Checks all four screens, so one left on behind the current one is caught as well.
      for (int s = 0; s < 4; ++s)
        EXPECT_EQ(menus->Menu(static_cast<M>(s))->activeSelf(), s == static_cast<int>(c.afterBack[i]))
            << "press " << i + 1 << ", screen " << s;
      EXPECT_EQ(menus->backButton->activeSelf(), c.afterBack[i] != M::MAIN_MENU);
    }
    PressBack();
    EXPECT_EQ(Menus(), nullptr);
    // Stops the test if the hub is not back, because the next case opens the garage again.
    ASSERT_TRUE(HubShown());
  }
}

TEST_F(MainMenuManagerTest, BackWithAPopupOpenOnlyClosesThePopup) {
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  menus->showSubMenu(static_cast<int>(SubMenuNames::SETTING_MENU));
  // Opened without closing the settings popup first, so showSubMenu itself has to hide the old
  // one.
  menus->showSubMenu(static_cast<int>(SubMenuNames::FREE_GOLD_POPUP));
  EXPECT_FALSE(Visible(menus, SubMenuNames::SETTING_MENU)) << "one popup at a time";
  EXPECT_TRUE(Visible(menus, SubMenuNames::FREE_GOLD_POPUP));
  PressBack();
  EXPECT_FALSE(menus->isSubMenuVisible);
  EXPECT_FALSE(Visible(menus, SubMenuNames::FREE_GOLD_POPUP));
  EXPECT_EQ(Shown(menus), static_cast<int>(M::VEHICLE_MENU)) << "the screen stays";
  EXPECT_TRUE(Visible(menus, M::VEHICLE_MENU));
}

TEST_F(MainMenuManagerTest, EveryScreenAndPopupHasItsObjectAndEveryButtonClicks) {
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  // Fixed sizes catch a screen or popup dropped from the shipped scene, which the loop over the
  // list alone would miss.
  ASSERT_EQ(menus->menusList.size(), 4u);
  ASSERT_EQ(menus->subMenusList.size(), 11u);
  for (size_t i = 0; i < menus->subMenusList.size(); ++i) {
    menus->showSubMenu(static_cast<int>(i));
    // activeInHierarchy also needs every parent to be on, so a popup under a hidden parent fails
    // here; after closing, the popup's own flag must be off.
    EXPECT_TRUE(menus->subMenusList[i]->activeInHierarchy()) << "popup " << i;
    EXPECT_EQ(static_cast<size_t>(menus->currentSubMenu), i);
    menus->CloseSubMenu();
    EXPECT_FALSE(menus->subMenusList[i]->activeSelf()) << "popup " << i;
  }
}

TEST_F(MainMenuManagerTest, CountersShowTheRecordsGoldCashAndRank) {
  Data().PlayerGold = 1234;
  Data().PlayerCash = 56;
  Data().Rank = 7;
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  EXPECT_EQ(menus->PlayerGoldText->text, "1234");
  EXPECT_EQ(menus->PlayerCashText->text, "56");
  EXPECT_EQ(menus->PlayerRankText->text, "7");
}

TEST_F(MainMenuManagerTest, StoreMoreGamesAndSocialOpenTheirAddresses) {
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  // The buttons clicked next sit on the main menu screen, and the garage opens on another one.
  menus->BackToStartMenu();
  ASSERT_TRUE(Click(At("Screens/MainMenu/MoreGamesButton")));
  ASSERT_TRUE(Click(At("Screens/MainMenu/SocialButton")));
  menus->RateUs();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], menus->moreGamesURL);
  EXPECT_EQ(opened[1], menus->socialPageURL);
  EXPECT_EQ(opened[2], MConstants::RATE_US);
  // rfind from position 0 can only match at the very start, so this is a prefix test.
  for (const std::string& url : opened) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(MainMenuManagerTest, PromotionShowsAnUnclickedTileAndHidesTheIconOnceEveryTileWasClicked) {
  auto& tiles = PromoDataController::Instance->playerData.PromoListList;
  ASSERT_GE(tiles.size(), 2u);
  // Leaves only the tile with Id 2 unclicked, so the pick has a single possible outcome whatever
  // way it chooses.
  for (auto& t : tiles) t.isPromoClicked = t.Id != 2;
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  menus->BackToStartMenu();
  EXPECT_TRUE(menus->promoImage->gameObject().activeSelf());
  EXPECT_EQ(menus->promo.Id, 2);
  // Sprites are matched to tiles by Id minus one: Id 2 uses index 1.
  EXPECT_EQ(menus->promoImage->sprite, menus->promoSpriteList[1]);

  // Its click marks tile 2, saves the promotion record and opens the tile's store page; no tile is left.
  ASSERT_TRUE(Click(menus->promoImage.get()));
  EXPECT_TRUE(tiles[1].isPromoClicked);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], tiles[1].gameLink);
  EXPECT_FALSE(menus->promoImage->gameObject().activeSelf());
  PromoDataSrialized saved;
  std::string error;
  // Reads the file into a fresh record, so the mark is proved to be on disk and not just in
  // memory.
  ASSERT_TRUE(record_file::Read(PromoDataController::Instance->FilePath(), saved, &error)) << error;
  EXPECT_TRUE(saved.PromoListList[1].isPromoClicked);

  // The stand-alone tile behaves alike.
  PromoDataSerializeableScript none;
  engine::GameObject* pic = engine::GameObject::Create("Tile", true);
  auto* image = pic->AddComponent<engine::ui::Image>();
  // Every tile is clicked by now, so Pick switches the image's object off and leaves the record's
  // Id at 0.
  PromoClickController::Pick(image, menus->promoSpriteList, none);
  EXPECT_FALSE(pic->activeSelf());
  EXPECT_EQ(none.Id, 0);
}

TEST_F(MainMenuManagerTest, TheRateUsDialogAsksFirstThenOpensTheStoreAndIsNotShownAgain) {
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  menus->BackToStartMenu();
  ASSERT_TRUE(Click(At("Screens/MainMenu/RateButton")));
  ASSERT_TRUE(At("RateUs")->activeSelf());
  EXPECT_TRUE(At("RateUs/Card/Ask")->activeSelf());
  EXPECT_FALSE(At("RateUs/Card/Rate")->activeSelf());
  // Yes does not open the store yet; it swaps the question for the rating page, whose button does.
  ASSERT_TRUE(Click(At("RateUs/Card/Ask/Yes")));
  EXPECT_FALSE(At("RateUs/Card/Ask")->activeSelf());
  ASSERT_TRUE(Click(At("RateUs/Card/Rate/RateNow")));
  EXPECT_FALSE(At("RateUs")->activeSelf());
  EXPECT_TRUE(Data().isRateUSDone);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], MConstants::RATE_US);
  ASSERT_TRUE(Click(At("Screens/MainMenu/RateButton")));
  EXPECT_FALSE(At("RateUs")->activeSelf()) << "answered for good: the store page opens at once";
  // The second address came from the rate button itself, with no dialog in between.
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MainMenuManagerTest, EnablingTakesSoundAndSteeringFromTheRecordAndTellsTheHost) {
  // Both values are set before the garage opens, because the menus copy them into the engine's
  // settings when they are enabled.
  Data().isSoundOn = false;
  Data().SelectedControl = 1;
  MainMenuManager* menus = OpenGarage();
  ASSERT_NE(menus, nullptr);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  // Control 1 means steering by tilting, and the steering wheel flag must be off along with it.
  EXPECT_TRUE(engine::VehicleSettings::useAccelerometerForSteering);
  EXPECT_FALSE(engine::VehicleSettings::useSteeringWheelForSteering);
  EXPECT_FALSE(Calls("onReqOperate", "1").empty());
  EXPECT_FALSE(Calls("ADShowNative", "106").empty()) << "the home placement";
}

}  // namespace
}  // namespace game::testing
