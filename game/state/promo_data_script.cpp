/*
 * Names the default promotion tile's three fields to the engine's reflection.
 */
#include "game/state/promo_data_script.h"

namespace game {

REFLECT(PromoDataScript, Id, gameLink, isPromoClicked);

}  // namespace game
