// Vaulter — the direction arrow floating above the car, turned towards the next checkpoint.
//
// The arrow turns about the vertical only, towards the checkpoint controller's target. Once the car has come within
// DistanceToHide of its target the arrow's meshes go out for the rest of the run; it is hidden in free drive and
// when the run is over.
#pragma once

#include "engine/core/core.h"

namespace game {

class Helper : public engine::Component {
 public:
  float DistanceToHide = 3;
  /// The object it points at (the checkpoint controller's target, read every frame).
  engine::Ref<engine::GameObject> target;

  /// True once the arrow has gone out for good.
  bool hiddenForGood() const { return hiddenForGood_; }

  void Update() override;

 private:
  bool hiddenForGood_ = false;
};

}  // namespace game
