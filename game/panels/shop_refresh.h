// Vaulter — what follows a change of coins or of the look in use: the open counters and the cars on screen.
#pragma once

namespace game {

/// The coin counters of the hub and of every open shop (car, skin, skin-and-wear, gun) show the balance.
void RefreshShopCoins();
/// The stamina counters of the hub and of the skin-and-wear shop show the stamina.
void RefreshShopBrawns();
/// Every car on screen (the car shop's stand, a car in a level) wears the skin and wear now in use.
void RefreshCarLooks();

}  // namespace game
