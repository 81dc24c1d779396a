/*
 * Switches its own object off at start when the save record's CurrentMode is 1; without a record
 * it stays visible.
 */
#include "game/level/indicator_controller.h"

#include "game/state/player_data_controller.h"

namespace game {

REFLECT(IndicatorController);

void IndicatorController::Start() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (pdc && pdc->playerData.CurrentMode == 1) gameObject().SetActive(false);
}

}  // namespace game
