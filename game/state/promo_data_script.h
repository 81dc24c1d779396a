// Vaulter — one default promotion tile on the promotion defaults object.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

class PromoDataScript : public engine::Component {
 public:
  int Id = 0;
  std::string gameLink;
  bool isPromoClicked = false;
};

}  // namespace game
