#include "engine/nav/nav_mesh_agent.h"

#include "engine/nav/nav_mesh_surface.h"

namespace engine {

REFLECT(NavMeshAgent, radius, speed, height, avoidancePriority, repathDistance, repathSteps);

namespace {
// A corner counts as reached this close (metres, across the ground).
constexpr float kCornerReached = 1.5f;

float FlatDistance(Vector3 a, Vector3 b) {
  a.y = b.y = 0;
  return Vector3::Distance(a, b);
}
Vector3 FlatDirection(Vector3 from, Vector3 to) {
  Vector3 d = to - from;
  d.y = 0;
  return d.sqrMagnitude() > 1e-8f ? d.normalized() : Vector3::zero();
}
}  // namespace

void NavMeshAgent::Repath(Vector3 from) {
  sinceRepath_ = 0;
  next_ = 0;
  corners_.clear();
  if (NavMeshSurface* surface = NavMeshSurface::Current())
    if (const NavMesh* mesh = surface->navMesh()) corners_ = mesh->FindPath(from, destination_);
}

void NavMeshAgent::SetDestination(Vector3 target) {
  const Vector3 at = transform().position();
  const bool moved = !hasDestination_ || Vector3::Distance(target, destination_) > repathDistance;
  destination_ = target;
  hasDestination_ = true;
  // A way used up is looked up again at once; no way at all (off the mesh) only every repathSteps calls.
  const bool usedUp = !corners_.empty() && next_ >= corners_.size();
  if (moved || ++sinceRepath_ >= repathSteps || usedUp) Repath(at);
  while (next_ < corners_.size() && FlatDistance(corners_[next_], at) < kCornerReached) ++next_;
  onMesh_ = next_ < corners_.size();
  desired_ = FlatDirection(at, onMesh_ ? corners_[next_] : destination_) * speed;
}

}  // namespace engine
