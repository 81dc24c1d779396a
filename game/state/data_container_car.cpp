/*
 * Registers the ten fields of a default car for reflection.
 */
#include "game/state/data_container_car.h"

namespace game {

REFLECT(DataContainerCar, ID, UnlockPrice, UpgradePrice, UpgradeLevel, Speed, Acceleration, Control, N2O, isLocked,
        isFullyUpgraded);

}  // namespace game
