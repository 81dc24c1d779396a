// Vaulter — RaceLineTarget: the point an opponent drives towards (its playerMain): `lookAhead` waypoints beyond
// the one the car is heading for, so it aims along the road and never at the player.
#pragma once

#include "engine/core/core.h"

namespace game {

class TavikSmartAICar;

class RaceLineTarget : public engine::Component {
 public:
  engine::Ref<TavikSmartAICar> car;
  int lookAhead = 1;

  void FixedUpdate() override;
};

}  // namespace game
