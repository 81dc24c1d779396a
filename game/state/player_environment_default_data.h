// Vaulter — one default environment on the defaults object.
#pragma once

#include "engine/core/core.h"

namespace game {

class PlayerEnvironmentDefaultData : public engine::Component {
 public:
  int ID = 0;
  int UnlockPrice = 0;
  bool isLocked = false;
};

}  // namespace game
