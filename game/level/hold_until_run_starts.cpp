#include "game/level/hold_until_run_starts.h"

#include "game/state/m_constants.h"

namespace game {

REFLECT(HoldUntilRunStarts, rotator);

void HoldUntilRunStarts::Start() {
  // Held from the first frame; Update lets go once the run's start (which clears and sets the flag) has run.
  // It waits where its first swing would start (its phase), not hanging straight down over the start.
  if (Rotator* r = rotator.get()) {
    r->ApplySwing();
    r->enabled(false);
  }
}

void HoldUntilRunStarts::Update() {
  if (!MConstants::isGameStarted) return;
  if (Rotator* r = rotator.get()) r->enabled(true);
  enabled(false);
}

}  // namespace game
