// Vaulter engine — a body's box against the track's triangle meshes, with a shortcut for a box riding clear of them.
//
// A ray-cast car rides on its wheels: its body boxes hang a hand's width above the road, yet their bounds meet a few
// road and rail triangles at almost every step (on slopes, in banked turns, beside a rail), and Bullet's
// box-against-mesh algorithm walks the mesh's tree and tests each of them only to find nothing. This is that
// algorithm with one question asked first: is the box farther from the plane of every triangle near it than the
// distance at which Bullet keeps a contact (plus a safety margin), with no contact left over from before? Then the
// step would add nothing and remove nothing, and the walk is skipped. Otherwise Bullet's algorithm runs as ever, so a
// box that does touch the road (a landing on the roof, a car wedged on a rail) is handled exactly as before.
#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

namespace engine {

class BoxMeshAlgorithm : public btConvexConcaveCollisionAlgorithm {
 public:
  BoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                   const btCollisionObjectWrapper* body1, bool swapped);

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;

  /// Makes the dispatcher use this algorithm for boxes against triangle meshes, in either order. The collision
  /// configuration's algorithm pool must allow for sizeof(BoxMeshAlgorithm).
  static void Register(btCollisionDispatcher& dispatcher);

  /// Whether this step would leave the pair as it is: no contact kept, and the box (a box shape placed at
  /// `boxWorld`) clear of every triangle of `mesh` by more than the contact distance and the safety margin.
  bool Idle(const btCollisionShape* box, const btTransform& boxWorld, const btCollisionObjectWrapper* mesh) const;

  /// Whether `box` (a box shape placed at `boxWorld`) is clear of every triangle of the mesh object by more than
  /// `distance`. Meshes without a grid (and anything unusual) answer false.
  static bool Clear(const btCollisionShape* box, const btTransform& boxWorld, const btCollisionObject* mesh,
                    const btTransform& meshWorld, float distance);

 private:
  bool swapped_;
  btPersistentManifold* manifold_ = nullptr;  // the base algorithm's own, for its whole life
};

}  // namespace engine
