/*
 * Names the default environment's three fields to the engine's reflection.
 */
#include "game/state/player_environment_default_data.h"

namespace game {

REFLECT(PlayerEnvironmentDefaultData, ID, UnlockPrice, isLocked);

}  // namespace game
