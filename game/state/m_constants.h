// Vaulter — the run values shared by the level scene and the menus while the game runs. Never stored: they reset
// only when the process starts, so a level scene that starts again sees the flags as the previous run left them.
#pragma once

#include <string>

#include "game/state/game_modes.h"

namespace game {

class MConstants {
 public:
  /// The level being played, 1-based.
  static inline int CurrentLevelNumber = 7;
  /// The running level was won (set by the finish, the HUD and the timer; read by the level end).
  static inline bool isPlayerWin = false;
  /// Scene names of environments 1 to 3 for the classic menus and the classic retry.
  static inline std::string Env_1 = "Vaulter_Levels";
  static inline std::string Env_2 = "Vaulter_Levels";
  static inline std::string Env_3 = "Vaulter_Levels";
  /// The game's store page, opened by the rate-us actions. A setting of the build.
  static inline std::string RATE_US = "https://play.google.com/store/apps/details?id=com.vaulter.stuntcar";
  /// The run has ended (false when a level scene starts and after a revive).
  static inline bool isGameOver = false;
  /// The run has been released after the intro camera.
  static inline bool isGameStarted = false;
  static inline GAME_MODES CurrentGameMode = GAME_MODES::LEVEL;
};

}  // namespace game
