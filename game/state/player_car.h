// Vaulter — one car's entry in the save record: price, upgrade state and the four garage ratings.
#pragma once

namespace game {

struct PlayerCar {
  int ID = 0;  ///< car number, 1-based
  int UnlockPrice = 0;
  int UpgradePrice = 0;
  int UpgradeLevel = 0;
  float Speed = 0;
  float Acceleration = 0;
  float Control = 0;
  float N2O = 0;
  bool isLocked = false;
  bool isFullyUpgraded = false;

  bool operator==(const PlayerCar&) const = default;
};

}  // namespace game
