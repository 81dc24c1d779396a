/*
 * Registers the mission's titles and texts for reflection; it has no behaviour.
 */
#include "game/level/mission_description.h"

namespace game {

REFLECT(MissionDescription, titleZh, titleEn, textZh, textEn);

}  // namespace game
