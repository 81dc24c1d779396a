/*
 * Registers the fields of the save defaults for reflection.
 */
#include "game/state/player_data.h"

namespace game {

REFLECT(PlayerData, PlayerGold, PlayerCash, CurrentPlayerLevel, CurrentMode, TotalLevels, CarsList, envioronmentList);

}  // namespace game
