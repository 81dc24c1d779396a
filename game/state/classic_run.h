// Vaulter — whether the run in the gameplay scene was started from the classic menus (their level grid, modes or
// environments). Such a run pauses with the classic pause menu; a run started from the hub keeps the hub's pause
// panel. Set by the classic menus when they load a level, cleared when the hub scene comes up.
#pragma once

namespace game {

struct ClassicRun {
  static inline bool active = false;
};

}  // namespace game
