// Vaulter — the defaults of a fresh promotion record (assets/Prefabs/PromoDataDefaults.json).
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/state/promo_data_script.h"

namespace game {

class PromoData : public engine::Component {
 public:
  std::vector<engine::Ref<PromoDataScript>> PromoListList;
};

}  // namespace game
