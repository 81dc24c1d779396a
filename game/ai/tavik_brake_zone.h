// Vaulter — TavikBrakeZone: a trigger before a hard turn or a jump where opponents hold `targetSpeed`.
#pragma once

#include "engine/core/core.h"

namespace game {

class TavikBrakeZone : public engine::Component {
 public:
  float targetSpeed = 60;
};

}  // namespace game
