// Vaulter — TavikWaypointsContainer: the loop of points an opponent counts its laps along.
//
// The points are authored 8 m to the world's +x of where they belong: when the scene starts every one moves 8 m
// along −x into its place (the level files write them through PlaceWaypoints, which adds the 8 m).
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace game {

class TavikWaypointsContainer : public engine::Component {
 public:
  static constexpr float kStartShift = 8.0f;
  /// The loop, in driving order.
  std::vector<engine::Ref<engine::Transform>> waypoints;

  void Start() override;
  /// World position of waypoint i (wrapping round the loop); the container's own position when it has none.
  engine::Vector3 Point(int i) const;
  int count() const { return static_cast<int>(waypoints.size()); }
};

}  // namespace game
