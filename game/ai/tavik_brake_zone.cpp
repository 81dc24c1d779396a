/*
 * Lists targetSpeed for reflection; TavikSmartAICar reads it on entering the trigger.
 */
#include "game/ai/tavik_brake_zone.h"

namespace game {

REFLECT(TavikBrakeZone, targetSpeed);

}  // namespace game
