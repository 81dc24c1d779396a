// Vaulter — MovingPlatform: a deck floating in a gap of the track that slides to and fro along one direction (across
// the road, or up and down), carrying the car that stands on it.
//
// It sits on a kinematic body and moves in the physics step, so the wheels see a moving ground under them and the
// car rides along. Its offset from `origin` is sin(2π (clock + phase) / period) × travel along `axis`; the clock only
// runs once the run is released, so the car meets the platforms in the same rhythm whatever the mission card cost.
#pragma once

#include "engine/core/core.h"

namespace game {

class MovingPlatform : public engine::Component {
 public:
  /// The middle of its swing, in its parent's space.
  engine::Vector3 origin;
  /// Unit direction of the swing, in its parent's space.
  engine::Vector3 axis{1, 0, 0};
  /// Metres each way from the middle.
  float travel = 2;
  /// Seconds for one there-and-back.
  float period = 4;
  /// Seconds added to the clock.
  float phase = 0;
  /// Seconds the platform has moved for.
  float clock = 0;

  /// Its offset from the middle at this clock.
  engine::Vector3 Offset() const;
  /// Puts the platform where the clock says.
  void Apply();

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
