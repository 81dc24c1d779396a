// The road garage in the shipped hub scene: stepping through the cars with the drive-off change and its lock,
// buying with gold, upgrading with cash to fully upgraded, the stat bars with their preview, and the gates.
#include "game/menus/vehicle_menu_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/menus/car_unlock_popup_menu.h"
#include "game/menus/out_of_cash_menu.h"
#include "game/state/car_selection.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Works on the garage component of the shipped scene, and the tests mix two ways in: clicks on the
// real buttons where the popups and gates matter, and direct calls where only the garage's own
// state does. Changes to Data() reach the game at once, while Saved() reads the file back and so
// proves that a change was written.
class VehicleMenuManagerTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    menus = OpenGarage();
    ASSERT_NE(menus, nullptr);
    garage = Get<VehicleMenuManager>("Screens/Garage");
    ASSERT_NE(garage, nullptr);
  }
  /// Next (or previous) and the change animation played out, past the press lock.
  void Step(int dir) {
    if (dir > 0) garage->loadNextCar();
    else garage->loadPreviousCar();
    // The extra 0.1 s carries the next step past the lock; without the wait a second step would be
    // ignored.
    Run(VehicleMenuManager::kChangeLock + 0.1);
  }
  // A reference into the live record, so writing through it changes the game's own data. Cars
  // count from 1; 0 would give an index far out of range.
  PlayerCar& Car(int n) { return Data().CarsList[static_cast<size_t>(n - 1)]; }
  // A path that finds nothing counts as inactive.
  bool Active(const char* path) { return At(path) && At(path)->activeSelf(); }
  // Bar 1 of a pair shows the present rating and bar 0 the rating after one more upgrade.
  float Fill(const std::vector<engine::Ref<engine::ui::Image>>& bars, size_t i) { return bars[i]->fillAmount; }

  MainMenuManager* menus = nullptr;
  VehicleMenuManager* garage = nullptr;
};

TEST_F(VehicleMenuManagerTest, NextAndPreviousWrapAroundTheFiveCars) {
  EXPECT_EQ(garage->currentCar, 1);
  Step(-1);
  EXPECT_EQ(garage->currentCar, 5) << "previous from car 1";
  EXPECT_EQ(Data().CurrentSelectedVehicle, 5);
  Step(+1);
  EXPECT_EQ(garage->currentCar, 1) << "next from car 5";
  for (int n = 2; n <= 5; ++n) {
    Step(+1);
    EXPECT_EQ(garage->currentCar, n);
  }
}

TEST_F(VehicleMenuManagerTest, TheOldCarDrivesOffBeforeTheNewOneAppearsAndPressesWait1Point5Seconds) {
  engine::GameObject* car1 = garage->GarageCars[0].get();
  engine::GameObject* car2 = garage->GarageCars[1].get();
  engine::GameObject* car3 = garage->GarageCars[2].get();
  ASSERT_TRUE(car1->activeSelf());
  const engine::Vector3 exit = garage->target->position();
  // The distance to the exit is the measure of the drive-off: after 0.2 s it must have shrunk by
  // more than 2 units.
  const float start = engine::Vector3::Distance(car1->transform().position(), exit);

  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 2);
  EXPECT_TRUE(garage->move);
  Run(0.2);
  EXPECT_LT(engine::Vector3::Distance(car1->transform().position(), exit), start - 2) << "driving off";
  EXPECT_TRUE(car1->activeSelf());
  EXPECT_FALSE(car2->activeSelf()) << "the new car waits for the old one to leave";
  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 2) << "a second press within 1.5 s is ignored";

  // 0.2 s are already used, so the limit of 1.3 s asks the drive-off to end within the 1.5 s lock.
  ASSERT_TRUE(RunUntil([&] { return !garage->move; }, 1.3)) << "the drive-off ends near the exit";
  EXPECT_TRUE(garage->isReset);
  EXPECT_FALSE(car1->activeSelf());
  EXPECT_TRUE(car2->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(car2->transform().position(), garage->stagePosition), 0.01f);
  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 2) << "still inside the 1.5 s although the car has arrived";

  Run(1.0);
  garage->loadNextCar();
  EXPECT_EQ(garage->currentCar, 3);
  Run(VehicleMenuManager::kChangeLock);
  EXPECT_TRUE(car3->activeSelf());
  EXPECT_FALSE(car2->activeSelf());
}

TEST_F(VehicleMenuManagerTest, BuyingALockedCarWithEnoughGold) {
  Data().PlayerGold = 3000;
  Step(+1);
  ASSERT_TRUE(Car(2).isLocked);
  EXPECT_TRUE(Active("Screens/Garage/Actions/BuyButton"));
  EXPECT_TRUE(Active("Screens/Garage/CarLock"));
  EXPECT_FALSE(Active("Screens/Garage/Actions/UpgradeButton"));
  EXPECT_EQ(TextAt("Screens/Garage/Actions/BuyButton/Price/Value"), std::to_string(Car(2).UnlockPrice));

  // The buy button only opens the popup; the gold is spent and the car unlocked by the popup's yes
  // button.
  ASSERT_TRUE(Click(At("Screens/Garage/Actions/BuyButton")));
  ASSERT_TRUE(Visible(menus, SubMenuNames::CAR_UNLOCK_POPUP));
  EXPECT_EQ(TextAt("Popups/CarUnlock/Card/Price/Value"), std::to_string(Car(2).UnlockPrice));
  ASSERT_TRUE(Click(At("Popups/CarUnlock/Card/YesButton")));
  EXPECT_FALSE(menus->isSubMenuVisible);
  EXPECT_FALSE(Car(2).isLocked);
  EXPECT_EQ(Data().PlayerGold, 3000 - Car(2).UnlockPrice);
  EXPECT_EQ(menus->PlayerGoldText->text, std::to_string(Data().PlayerGold));
  EXPECT_FALSE(Saved().CarsList[1].isLocked) << "saved";
  EXPECT_FALSE(Active("Screens/Garage/Actions/BuyButton"));
  EXPECT_FALSE(Active("Screens/Garage/CarLock"));
  EXPECT_TRUE(Active("Screens/Garage/Actions/UpgradeButton"));

  // An owned car goes on to the mode screen.
  ASSERT_TRUE(Click(At("Screens/Garage/DriveButton")));
  EXPECT_EQ(Shown(menus), static_cast<int>(MenuNames::MODE_SELCT_MENU));
}

TEST_F(VehicleMenuManagerTest, TooLittleGoldShowsTheShortfallAndAWatchedVideoAdds500) {
  Data().PlayerGold = 300;
  Step(+1);
  // A fixed price set after the car is already on show: the gate works out the shortfall when
  // Drive is clicked, 1000 - 300 = 700.
  Car(2).UnlockPrice = 1000;
  // Lowered first, so that finding it raised below is the work of the buy gate.
  OutOfCashMenu::isCarBuy = false;
  ASSERT_TRUE(Click(At("Screens/Garage/DriveButton"))) << "a locked car cannot go on: the buy gate";
  ASSERT_TRUE(Visible(menus, SubMenuNames::OUT_OF_CASH));
  EXPECT_TRUE(OutOfCashMenu::isCarBuy);
  EXPECT_EQ(TextAt("Popups/OutOfCash/Card/Required/Value"), "700");
  EXPECT_EQ(TextAt("Popups/OutOfCash/Card/Total/Value"), "300");

  // A video closed early pays nothing.
  ASSERT_TRUE(Click(At("Popups/OutOfCash/Card/FreeGoldButton")));
  ASSERT_EQ(Calls("TestADShowVideo", "FreeGold").size(), 1u);
  AnswerVideo(false);
  EXPECT_EQ(Data().PlayerGold, 300);
  EXPECT_EQ(Calls("ADShowAlert", "Watch the full video to get rewarded!").size(), 1u);

  // A new request is needed, because AnswerVideo replies to the host's last call. The 500 gold
  // then makes 300 into 800 and leaves 200 of the 1000 to find.
  ASSERT_TRUE(Click(At("Popups/OutOfCash/Card/FreeGoldButton")));
  AnswerVideo(true);
  EXPECT_EQ(Data().PlayerGold, 800);
  EXPECT_EQ(Saved().PlayerGold, 800);
  EXPECT_EQ(TextAt("Popups/OutOfCash/Card/Total/Value"), "800");
  EXPECT_EQ(TextAt("Popups/OutOfCash/Card/Required/Value"), "200");
  EXPECT_EQ(menus->PlayerGoldText->text, "800");
  EXPECT_TRUE(Car(2).isLocked) << "the gate spends nothing";
}

TEST_F(VehicleMenuManagerTest, BarsShowTheRatingAndTheNextUpgradeAndFiveUpgradesFinishTheCar) {
  Car(1).Speed = 100;
  // The rating was written straight into the record, so the bars have to be refreshed by hand. On
  // the scale of 220, 100 fills about 0.45 and the preview of 110 fills 0.5.
  garage->refreshContent();
  EXPECT_FLOAT_EQ(Fill(garage->SpeedBars, 1), 100.0f / 220);
  EXPECT_FLOAT_EQ(Fill(garage->SpeedBars, 0), 110.0f / 220);

  Data().PlayerCash = 10000;
  const int price = Car(1).UpgradePrice;
  // A copy and not a reference, so the old ratings survive the upgrades and can serve as the base
  // for the expected values.
  const PlayerCar before = Car(1);
  ASSERT_TRUE(Click(At("Screens/Garage/Actions/UpgradeButton")));
  ASSERT_TRUE(Visible(menus, SubMenuNames::CAR_UPGRADE_POPUP));
  EXPECT_EQ(TextAt("Popups/CarUpgrade/Card/Price/Value"), std::to_string(price));
  ASSERT_TRUE(Click(At("Popups/CarUpgrade/Card/YesButton")));
  EXPECT_FLOAT_EQ(Car(1).Speed, 110);
  EXPECT_FLOAT_EQ(Fill(garage->SpeedBars, 1), 110.0f / 220);
  // The preview moves along with the rating: from 110 the next ten percent lead to 121.
  EXPECT_FLOAT_EQ(Fill(garage->SpeedBars, 0), 121.0f / 220);
  EXPECT_FLOAT_EQ(Fill(garage->AccBars, 1), before.Acceleration * 1.1f / 50);
  EXPECT_FLOAT_EQ(Fill(garage->CtrlBars, 1), before.Control * 1.1f / 100);
  // Bar 0 looks one upgrade ahead of the one just bought, hence the factor 1.1 twice.
  EXPECT_FLOAT_EQ(Fill(garage->N2oBars, 0), before.N2O * 1.1f * 1.1f / 100);
  EXPECT_EQ(Data().PlayerCash, 10000 - price);
  EXPECT_EQ(menus->PlayerCashText->text, std::to_string(10000 - price));
  EXPECT_EQ(Saved().CarsList[0].UpgradeLevel, 1);

  // The first upgrade came through the popup, so four direct calls remain. At the top of a pass i
  // - 1 upgrades are done, and the car must not count as finished before the fifth.
  for (int i = 2; i <= 5; ++i) {
    EXPECT_FALSE(Car(1).isFullyUpgraded) << "after " << i - 1;
    EXPECT_TRUE(Active("Screens/Garage/Actions/UpgradeButton"));
    garage->upgrade();
  }
  EXPECT_EQ(Car(1).UpgradeLevel, 5);
  EXPECT_TRUE(Car(1).isFullyUpgraded);
  // Ten percent is added to the raised value and not to the first one: 100 grows to about 161.05
  // and not to 150. The tolerance takes up the rounding of five float steps.
  EXPECT_NEAR(Car(1).Speed, 100 * std::pow(1.1, 5), 0.01);
  EXPECT_NEAR(Car(1).N2O, before.N2O * std::pow(1.1, 5), 0.01);
  // The price stays the same from the first upgrade to the fifth.
  EXPECT_EQ(Data().PlayerCash, 10000 - 5 * price);
  EXPECT_TRUE(Active("Screens/Garage/Actions/FullyUpgradedButton"));
  EXPECT_FALSE(Active("Screens/Garage/Actions/UpgradeButton"));
  EXPECT_FALSE(Active("Screens/Garage/Actions/BuyButton"));
  EXPECT_TRUE(Saved().CarsList[0].isFullyUpgraded);
}

TEST_F(VehicleMenuManagerTest, TooLittleCashForAnUpgradeOpensTheOutOfCashPopupLeavingItsFlag) {
  // One below the price is refused, and exactly the price is enough further down.
  Data().PlayerCash = Car(1).UpgradePrice - 1;
  OutOfCashMenu::isCarBuy = false;
  menus->openCarUpGradePopup();
  EXPECT_TRUE(Visible(menus, SubMenuNames::OUT_OF_CASH));
  // The flag marks a car purchase, and the upgrade gate leaves it as it found it, unlike the buy
  // gate.
  EXPECT_FALSE(OutOfCashMenu::isCarBuy);
  Data().PlayerCash = Car(1).UpgradePrice;
  menus->openCarUpGradePopup();
  EXPECT_TRUE(Visible(menus, SubMenuNames::CAR_UPGRADE_POPUP));
  // Opening the upgrade popup takes the place of the out-of-cash one.
  EXPECT_FALSE(Visible(menus, SubMenuNames::OUT_OF_CASH));
  EXPECT_EQ(Car(1).UpgradeLevel, 0) << "the gate spends nothing";
}

TEST_F(VehicleMenuManagerTest, LeavingTheGarageParksTheCarShown) {
  engine::GameObject* car1 = garage->GarageCars[0].get();
  // Showing another screen switches the garage off, and that puts its car away.
  menus->showMenu(static_cast<int>(MenuNames::MAIN_MENU));
  EXPECT_FALSE(garage->isActiveAndEnabled());
  EXPECT_FALSE(car1->activeSelf());
  // Coming back must show the same car at its stage position, with no drive-off left to play out.
  menus->StartMenuDrive();
  EXPECT_TRUE(car1->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(car1->transform().position(), garage->stagePosition), 0.01f);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(VehicleMenuManagerTest, ALockedCarShownLastIsNotLeftAsTheSelectedCar) {
  // Two steps from car 1 pass car 2 and stop at car 3, both still locked, so car 1 is the one to
  // fall back to.
  Step(+1);
  Step(+1);
  EXPECT_EQ(CarSelection::Current(), 3) << "the car shown is the selected one while the garage is open";
  menus->BackToStartMenu();
  EXPECT_EQ(CarSelection::Current(), 1) << "back to the last owned car";
  // The stored preference must follow the fallback too, or it would still name the locked car.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Car_CurrentSelect"), 1);

  // An owned car shown last stays selected.
  Car(2).isLocked = false;
  menus->StartMenuDrive();
  // The garage opens again on car 1, so one step shows car 2, which is now owned and has no reason
  // to be replaced on leaving.
  Step(+1);
  menus->BackToStartMenu();
  EXPECT_EQ(CarSelection::Current(), 2);
}

}  // namespace
}  // namespace game::testing
