// Vaulter — the game modes of the driving game, stored and compared as integers.
#pragma once

namespace game {

enum class GAME_MODES : int {
  FREE = 0,   ///< free drive on a random track, no time limit
  LEVEL = 1,  ///< the numbered levels
};

}  // namespace game
