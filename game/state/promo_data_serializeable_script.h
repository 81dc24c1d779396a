// Vaulter — one promotion tile's entry in the promotion record.
#pragma once

#include <string>

namespace game {

struct PromoDataSerializeableScript {
  int Id = 0;
  std::string gameLink;  ///< the promoted game's store page
  bool isPromoClicked = false;

  bool operator==(const PromoDataSerializeableScript&) const = default;
};

}  // namespace game
