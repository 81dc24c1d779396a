// Vaulter engine — NavMeshAgent: asks the current NavMeshSurface which way leads to a destination.
//
// The agent does not move anything: whoever carries it (a car) moves its object, and reads desiredVelocity — `speed`
// metres per second towards the next corner of the way along the mesh. Off the mesh (in the air, on a wall) or with
// no way there, it points straight at the destination. The way is looked up again when the destination moves by
// more than `repathDistance`, and every `repathSteps` calls, so a car calling SetDestination every step stays cheap.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  float radius = 0.5f;
  float speed = 3.5f;
  float height = 2.0f;
  int avoidancePriority = 50;
  float repathDistance = 2.0f;
  int repathSteps = 25;

  /// Aims at `target` (world space) and works out desiredVelocity from where the agent stands now.
  void SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  /// World-space velocity the agent would like to move with.
  Vector3 desiredVelocity() const { return desired_; }
  /// True while the way follows the mesh (false: straight at the destination).
  bool onMesh() const { return onMesh_; }
  /// The corners of the current way, starting where the agent stood when it was looked up.
  const std::vector<Vector3>& corners() const { return corners_; }

 private:
  void Repath(Vector3 from);
  Vector3 destination_;
  Vector3 desired_;
  std::vector<Vector3> corners_;
  size_t next_ = 0;
  int sinceRepath_ = 0;
  bool onMesh_ = false;
  bool hasDestination_ = false;
};

}  // namespace engine
