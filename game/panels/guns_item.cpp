/*
 * Registers the fields of one shop gun under their own names.
 */
#include "game/panels/guns_item.h"

namespace game {

REFLECT(GunsItem, id, name, nameCh, price, state, Damage, Accuracy, FireRate, Portablity, Bullets);

}  // namespace game
