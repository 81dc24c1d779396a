/*
 * Calls DeActiveCameras on its own object's Level once, at the first physics step that finds the
 * run started.
 */
#include "game/level/race_start.h"

#include "game/level/level.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(RaceStart);

void RaceStart::FixedUpdate() {
  if (started_ || !MConstants::isGameStarted) return;
  started_ = true;
  if (Level* level = GetComponent<Level>()) level->DeActiveCameras();
}

}  // namespace game
