// Vaulter — the off-road garage: the simpler car screen with an orbiting camera and buying only. Next and previous
// swap the display car at once (taken every 0.25 s and 0.2 s), and each car shown is lifted 0.2 units so that it
// settles onto the stage.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/menus/garage_orbit_camera.h"

namespace game {

class MainMenuManager;

class VehicleMenuManagerOffRoad : public engine::Component {
 public:
  engine::Ref<MainMenuManager> menuManger;
  engine::Ref<engine::GameObject> carLock;
  engine::Ref<engine::ui::Text> BuyPrice;
  /// The display car of car number n at index n − 1; their number is the number of cars here.
  std::vector<engine::Ref<engine::GameObject>> GarageCars;
  engine::Ref<engine::GameObject> BuyButton;
  /// Optional.
  engine::Ref<GarageOrbitCamera> garageOrbitCamera;

  bool isMoveAble = true;
  int currentCar = 1;
  int previousCar = 1;
  int maxCars = 5;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void loadNextCar();
  void loadPreviousCar();
  void Unlock();
  void refreshContent();
  void ShowRewardedAdd() {}

 private:
  void Change(int step, float lock);
  engine::GameObject* DisplayCar(int number) const;
};

}  // namespace game
