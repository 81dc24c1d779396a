// Vaulter — the classic pause menu of a level: the game slows almost to a stop (time scale 0.001, so effects and
// routines still creep on) and the listener falls silent while it is open.
//
// It is the spawner's PauseMenu in the HUD, opened by PlayerCarSpawner::PauseGame (the HUD's classic pause button,
// shown in runs started from the classic menus). Every way out sets the time scale back to 1 first.
#pragma once

#include "engine/core/core.h"

namespace game {

class PauseMenuManager : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  /// Closes the menu; time 1; sound back on when the record's sound is on.
  void Resume();
  /// To the classic garage in the hub scene.
  void Continue();
  /// The current environment's scene again.
  void Retry();
};

}  // namespace game
