// Vaulter engine — a body (a compound of boxes) against a track mesh, with a shortcut for a body riding clear of it.
//
// Bullet's compound algorithm walks the body's children every step: it refreshes their contacts, finds the
// children whose bounds meet the mesh, lets each child's algorithm run, and drops the algorithms of children that
// left. For a car on its wheels every child's algorithm is a BoxMeshAlgorithm with nothing to do, so the whole walk
// changes nothing. This is Bullet's compound algorithm with that case recognised first, by the same tests the walk
// makes (the same bounds, the same child set): when no child algorithm would be made or dropped and every child
// would stay idle, the step is skipped. Anything else runs Bullet's own walk.
#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace engine {

class CompoundMeshAlgorithm : public btCompoundCollisionAlgorithm {
 public:
  using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;

  /// Makes the dispatcher use this algorithm for compounds against triangle meshes, in either order (boxes against
  /// meshes must be BoxMeshAlgorithm's, see there).
  static void Register(btCollisionDispatcher& dispatcher);

 private:
  /// Whether Bullet's walk would change nothing this step.
  bool Idle(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* mesh) const;
};

}  // namespace engine
