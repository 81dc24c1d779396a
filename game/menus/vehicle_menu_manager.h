// Vaulter — the road garage: one car of the save record at a time on the stage, next and previous with a
// drive-off change, buying a locked car with gold, upgrading an owned one with cash, and four stat bars.
//
// It sits on the garage screen (MenuNames::VEHICLE_MENU), so it is enabled while that screen shows. A change
// lets the old car drive off towards `target` while the new one waits; the new car appears on the stage when the
// old one is within 2 units of it. Presses are taken only every 1.5 s, however long the drive takes.
//
// Each bar list holds two fills: entry 1 (drawn on top) shows the rating, entry 0 behind it the rating after one
// more upgrade. An upgrade costs the car's UpgradePrice in cash and raises all four ratings by 10 %; after the
// fifth the car is fully upgraded. Buying and upgrading do not test the balance: the menu manager's gates do.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/player_car.h"

namespace game {

class MainMenuManager;

class VehicleMenuManager : public engine::Component {
 public:
  /// Full-bar values of the four ratings.
  static inline const float MAX_SPEED = 220, MAX_ACC = 50, MAX_CTRL = 100, MAX_N2O = 100;
  static constexpr int minCars = 1, maxCars = 5;
  /// Seconds between two accepted car changes.
  static constexpr float kChangeLock = 1.5f;

  /// The display car of car number n at index n − 1.
  std::vector<engine::Ref<engine::GameObject>> GarageCars;
  engine::Ref<MainMenuManager> menuManger;
  engine::Ref<engine::GameObject> carLock;
  /// Where a leaving car drives to, and how fast (units per second).
  engine::Ref<engine::Transform> target;
  float speed = 12;
  /// Where the car shown stands on the stage.
  engine::Vector3 stagePosition{-24.36f, 1.51f, 13.45f};
  engine::Ref<engine::GameObject> BuyButton, UpgradeButton, FullyUpgradedButton;
  engine::Ref<engine::ui::Text> BuyPrice, UpgradePrice;
  std::vector<engine::Ref<engine::ui::Image>> SpeedBars, AccBars, CtrlBars, N2oBars;

  bool move = false;
  int currentCar = 1;
  int previousCar = 1;
  bool isMoveAble = true;
  bool isReset = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Runs the change animation.
  void Update() override;

  void loadNextCar();
  void loadPreviousCar();
  void upgrade();
  void Unlock();
  void refreshContent();
  void ShowRewardedAdd() {}

  /// A rating after one more upgrade.
  static float NextUpgrade(float rating) { return rating + rating * 10 / 100; }
  /// Raises the car's ratings by one upgrade (the record is not saved).
  static void UpgradeCar(PlayerCar& car);
  /// Pays the selected car's price in gold, unlocks it, saves and refreshes the counters; false without a record.
  static bool BuySelectedCar(MainMenuManager* menus);

 private:
  /// The last owned car selected, put back when the garage closes on a locked one.
  int ownedCar_ = 1;
  void Change(int step);
  engine::GameObject* DisplayCar(int number) const;
  void ShowOnStage(int number);
};

}  // namespace game
