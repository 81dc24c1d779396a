// Vaulter — the promotion record: which promotion tiles (links to other games) the player has clicked. Held by
// PromoDataController and written whole to "/Promodata.Gd".
#pragma once

#include <string>
#include <vector>

#include "engine/nrbf/value.h"
#include "game/state/promo_data_serializeable_script.h"

namespace game {

struct PromoDataSrialized {
  std::vector<PromoDataSerializeableScript> PromoListList;

  bool operator==(const PromoDataSrialized&) const = default;
};

/// The record as the value tree of its .Gd file.
engine::nrbf::Value ToNrbf(const PromoDataSrialized& record);
/// Reads a promotion record from a .Gd tree; false with a message naming the member when the tree is not one.
bool FromNrbf(const engine::nrbf::Value& tree, PromoDataSrialized& out, std::string* error);

}  // namespace game
