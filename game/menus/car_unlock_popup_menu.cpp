/*
 * Writes the selected car's price whenever the popup is enabled; with no valid selection the old
 * text stays.
 */
#include "game/menus/car_unlock_popup_menu.h"

#include "game/menus/classic_record.h"

namespace game {

REFLECT(CarUnlockPopupMenu, requiredCoins, isUpgrade);

void CarUnlockPopupMenu::OnEnable() {
  const PlayerCar* car = classic::SelectedCar();
  if (!car) return;
  if (auto* t = requiredCoins.get()) t->text = std::to_string(isUpgrade ? car->UpgradePrice : car->UnlockPrice);
}

}  // namespace game
