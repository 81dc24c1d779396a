// Vaulter — one default car on the defaults object: the ten fields a fresh save record copies into its PlayerCar.
#pragma once

#include "engine/core/core.h"

namespace game {

class DataContainerCar : public engine::Component {
 public:
  int ID = 0;
  int UnlockPrice = 0;
  int UpgradePrice = 0;
  int UpgradeLevel = 0;
  float Speed = 0;
  float Acceleration = 0;
  float Control = 0;
  float N2O = 0;
  bool isLocked = false;
  bool isFullyUpgraded = false;
};

}  // namespace game
