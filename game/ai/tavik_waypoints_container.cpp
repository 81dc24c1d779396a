/*
 * Moves the loop's points into place once at start, then serves them by wrapped index.
 */
#include "game/ai/tavik_waypoints_container.h"

namespace game {

REFLECT(TavikWaypointsContainer, waypoints);

void TavikWaypointsContainer::Start() {
  for (auto& w : waypoints)
    if (engine::Transform* t = w.get()) t->position(t->position() + engine::Vector3{-kStartShift, 0, 0});
}

engine::Vector3 TavikWaypointsContainer::Point(int i) const {
  const int n = count();
  if (n == 0) return transform().position();
  // The second remainder lifts negatives: with n = 5, i = -1 gives -1, then 4.
  engine::Transform* t = waypoints[static_cast<size_t>(((i % n) + n) % n)].get();
  return t ? t->position() : transform().position();
}

}  // namespace game
