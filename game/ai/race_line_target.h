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

 private:
  // What was written last: the point, the local position it gave, and the parent's frame it was given in.
  bool written_ = false;
  engine::Vector3 writtenPoint_, writtenLocal_;
  engine::Matrix4x4 writtenFrame_;
};

}  // namespace game
