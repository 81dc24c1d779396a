/*
 * Lists the brakeZones references for reflection and adds no behaviour.
 */
#include "game/ai/tavik_brake_zones_container.h"

namespace game {

REFLECT(TavikBrakeZonesContainer, brakeZones);

}  // namespace game
