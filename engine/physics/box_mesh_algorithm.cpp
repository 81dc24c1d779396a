// Vaulter engine — a body's box against the track's triangle meshes (see the header for why the shortcut is safe).
#include "engine/physics/box_mesh_algorithm.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/algorithm_create_func.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Beyond Bullet's own contact distance: far more than the rounding of a pose a few hundred metres from the origin
// (about 1e-4 m), far less than the height a car's body rides above the road (20 cm or more).
constexpr float kSafety = 0.02f;

}  // namespace

BoxMeshAlgorithm::BoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                   const btCollisionObjectWrapper* body1, bool swapped)
    : btConvexConcaveCollisionAlgorithm(ci, body0, body1, swapped), swapped_(swapped) {
  btManifoldArray own;
  getAllContactManifolds(own);
  if (own.size() == 1) manifold_ = own[0];
}

void BoxMeshAlgorithm::Register(btCollisionDispatcher& dispatcher) {
  static AlgorithmCreateFunc<BoxMeshAlgorithm, false> boxFirst;
  static AlgorithmCreateFunc<BoxMeshAlgorithm, true> meshFirst;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &boxFirst);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &meshFirst);
}

void BoxMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        const btDispatcherInfo& info, btManifoldResult* result) {
  const btCollisionObjectWrapper* box = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
  if (result->m_closestPointDistanceThreshold == 0 && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
      Idle(box->getCollisionShape(), box->getWorldTransform(), mesh))
    return;
  btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, info, result);
}

bool BoxMeshAlgorithm::Idle(const btCollisionShape* box, const btTransform& boxWorld,
                            const btCollisionObjectWrapper* mesh) const {
  // The walk adds points only closer than the contact distance, and with none kept it has nothing to refresh.
  return manifold_ && manifold_->getNumContacts() == 0 &&
         Clear(box, boxWorld, mesh->getCollisionObject(), mesh->getWorldTransform(),
               manifold_->getContactBreakingThreshold() + mesh->getCollisionShape()->getMargin() + kSafety);
}

bool BoxMeshAlgorithm::Clear(const btCollisionShape* box, const btTransform& boxWorld, const btCollisionObject* mesh,
                             const btTransform& meshWorld, float distance) {
  if (box->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const ObjectTag* tag = TagOf(mesh);
  const MeshGrid* grid = tag ? tag->grid : nullptr;
  if (!grid) return false;
  const auto* shape = static_cast<const btBoxShape*>(box);
  // In the mesh's own (scaled) frame, where the grid keeps its triangles.
  const btTransform local = meshWorld.inverse() * boxWorld;
  btVector3 lo, hi;
  shape->getAabb(local, lo, hi);
  const btVector3 reach(distance, distance, distance);
  lo -= reach;
  hi += reach;
  const btVector3 half = shape->getHalfExtentsWithMargin();
  const btMatrix3x3& axes = local.getBasis();
  const btVector3& centre = local.getOrigin();
  return grid->EachTriangleIn(lo, hi, [&](int t) {
    const btVector4& p = grid->plane[static_cast<size_t>(t)];
    const btVector3 n(p.x(), p.y(), p.z());
    // Clear of the triangle's plane: how far the box's centre stands off it (either side) beyond its half-depth.
    const float depth = half.x() * std::fabs(axes.tdotx(n)) + half.y() * std::fabs(axes.tdoty(n)) +
                        half.z() * std::fabs(axes.tdotz(n));
    if (!n.isZero() && std::fabs(n.dot(centre) - p.w()) - depth > distance) return true;
    // Or clear of the box along one of its own axes (a triangle beside the box whose plane runs through it, as at
    // the crest of a slope).
    btVector3 v[3];
    for (int k = 0; k < 3; ++k) {
      const btVector3 d = grid->vertices[static_cast<size_t>(grid->indices[static_cast<size_t>(t * 3 + k)])] - centre;
      v[k] = btVector3(axes.tdotx(d), axes.tdoty(d), axes.tdotz(d));
    }
    for (int i = 0; i < 3; ++i) {
      const float least = std::min({v[0][i], v[1][i], v[2][i]}), most = std::max({v[0][i], v[1][i], v[2][i]});
      if (least - half[i] > distance || -most - half[i] > distance) return true;
    }
    return false;
  });
}

}  // namespace engine
