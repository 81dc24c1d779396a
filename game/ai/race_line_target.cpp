#include "game/ai/race_line_target.h"

#include "game/ai/tavik_smart_ai_car.h"

namespace game {

REFLECT(RaceLineTarget, car, lookAhead);

void RaceLineTarget::FixedUpdate() {
  TavikSmartAICar* c = car.get();
  TavikWaypointsContainer* loop = c ? c->waypointsContainer.get() : nullptr;
  if (!loop || loop->count() == 0) return;
  transform().position(loop->Point(c->currentWaypoint + lookAhead));
}

}  // namespace game
