/*
 * Browses the display cars by switching one off and the next on, and keeps the record's selection
 * in step. Both buttons go through Change, which locks further presses for a short time, swaps the
 * cars, selects the new one and refreshes the price and lock display. Buying is handed to
 * VehicleMenuManager. The orbit camera is enabled and disabled together with this screen.
 */
#include "game/menus/vehicle_menu_manager_off_road.h"

#include "engine/core/callable.h"
#include "game/menus/classic_record.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/vehicle_menu_manager.h"

namespace game {

REFLECT(VehicleMenuManagerOffRoad, menuManger, carLock, BuyPrice, GarageCars, BuyButton, garageOrbitCamera);
REFLECT_METHODS(VehicleMenuManagerOffRoad, loadNextCar, loadPreviousCar, Unlock, refreshContent, ShowRewardedAdd);

void VehicleMenuManagerOffRoad::Awake() {
  RegisterMessage("loadNextCar", [this](const std::string&) { loadNextCar(); });
  RegisterMessage("loadPreviousCar", [this](const std::string&) { loadPreviousCar(); });
  RegisterMessage("Unlock", [this](const std::string&) { Unlock(); });
  RegisterMessage("ShowRewardedAdd", [this](const std::string&) { ShowRewardedAdd(); });
}

engine::GameObject* VehicleMenuManagerOffRoad::DisplayCar(int number) const {
  if (number < 1 || number > static_cast<int>(GarageCars.size())) return nullptr;
  return GarageCars[static_cast<size_t>(number - 1)].get();
}

void VehicleMenuManagerOffRoad::OnEnable() {
  isMoveAble = true;
  // The list's size replaces the default of 5. An empty list gives 0, and Change then does
  // nothing.
  maxCars = static_cast<int>(GarageCars.size());
  currentCar = CarSelection::Current();
  if (engine::GameObject* car = DisplayCar(currentCar)) car->SetActive(true);
  refreshContent();
  if (GarageOrbitCamera* cam = garageOrbitCamera.get()) cam->enabled(true);
}

void VehicleMenuManagerOffRoad::OnDisable() {
  // Cancels the pending release of the press lock; OnEnable sets isMoveAble itself.
  CancelInvoke();
  if (GarageOrbitCamera* cam = garageOrbitCamera.get()) cam->enabled(false);
}

void VehicleMenuManagerOffRoad::Change(int step, float lock) {
  if (!isMoveAble || maxCars < 1) return;
  isMoveAble = false;
  Invoke("MoveAble", lock, [this] { isMoveAble = true; });
  previousCar = currentCar;
  currentCar += step;
  // With three cars, 3 + 1 = 4 wraps to 1 and 1 - 1 = 0 wraps to 3.
  if (currentCar > maxCars) currentCar = 1;
  if (currentCar < 1) currentCar = maxCars;
  // Hiding comes before showing because with a single car both numbers are the same; in the other
  // order that car would end up hidden.
  if (engine::GameObject* old = DisplayCar(previousCar)) old->SetActive(false);
  if (engine::GameObject* car = DisplayCar(currentCar)) {
    car->SetActive(true);
    // The lift is added to wherever the car stands now, as this garage keeps no fixed stage
    // position.
    car->transform().position(car->transform().position() + engine::Vector3{0, 0.2f, 0});
  }
  // Must come before refreshContent, which reads the selected car from the record.
  if (PlayerDataSerializeable* r = classic::Record()) CarSelection::Select(*r, currentCar);
  engine::Debug::Log("VehicleMenuManagerOffRoad: car " + std::to_string(currentCar));
  refreshContent();
}

void VehicleMenuManagerOffRoad::loadNextCar() { Change(+1, 0.25f); }
void VehicleMenuManagerOffRoad::loadPreviousCar() { Change(-1, 0.2f); }

void VehicleMenuManagerOffRoad::Unlock() {
  // Payment, unlocking, saving and the counters are all handled in that call. False means there
  // was no record or no selected car, and nothing has changed.
  if (!VehicleMenuManager::BuySelectedCar(menuManger.get())) return;
  refreshContent();
  engine::Debug::Log("VehicleMenuManagerOffRoad: car " + std::to_string(currentCar) + " bought");
}

void VehicleMenuManagerOffRoad::refreshContent() {
  const PlayerCar* c = classic::SelectedCar();
  if (!c) return;
  if (engine::GameObject* g = BuyButton.get()) g->SetActive(c->isLocked);
  if (engine::GameObject* g = carLock.get()) g->SetActive(c->isLocked);
  if (auto* t = BuyPrice.get()) t->text = std::to_string(c->UnlockPrice);
}

}  // namespace game
