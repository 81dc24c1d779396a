#include "game/state/promo_data.h"

namespace game {

REFLECT(PromoData, PromoListList);

}  // namespace game
