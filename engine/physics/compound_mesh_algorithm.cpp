// Vaulter engine — a body against a track mesh (see the header for why skipping the walk changes nothing).
#include "engine/physics/compound_mesh_algorithm.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/algorithm_create_func.h"
#include "engine/physics/box_mesh_algorithm.h"

namespace engine {

void CompoundMeshAlgorithm::Register(btCollisionDispatcher& dispatcher) {
  static AlgorithmCreateFunc<CompoundMeshAlgorithm, false> compoundFirst;
  static AlgorithmCreateFunc<CompoundMeshAlgorithm, true> meshFirst;
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundFirst);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &meshFirst);
}

void CompoundMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                             btManifoldResult* result) {
  if (result->m_closestPointDistanceThreshold == 0 && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
      !gCompoundChildShapePairCallback && Idle(m_isSwapped ? body1 : body0, m_isSwapped ? body0 : body1))
    return;
  btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
}

bool CompoundMeshAlgorithm::Idle(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* mesh) const {
  const auto* shape = static_cast<const btCompoundShape*>(compound->getCollisionShape());
  const int n = shape->getNumChildShapes();
  // A changed compound has its child algorithms made again.
  if (shape->getUpdateRevision() != m_compoundShapeRevision || m_childCollisionAlgorithms.size() != n || n == 0)
    return false;
  const btTransform& body = compound->getWorldTransform();
  // The mesh's bounds, in the world (each child's test) and in the compound's frame (the child tree's query).
  btVector3 meshLo, meshHi;
  mesh->getCollisionShape()->getAabb(mesh->getWorldTransform(), meshLo, meshHi);
  btVector3 localLo, localHi;
  mesh->getCollisionShape()->getAabb(body.inverse() * mesh->getWorldTransform(), localLo, localHi);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(localLo, localHi);
  const btDbvt* tree = shape->getDynamicAabbTree();
  const btCompoundShapeChild* children = const_cast<btCompoundShape*>(shape)->getChildList();
  for (int i = 0; i < n; ++i) {
    const btCollisionShape* child = shape->getChildShape(i);
    const btTransform childWorld = body * shape->getChildTransform(i);
    btVector3 lo, hi;
    child->getAabb(childWorld, lo, hi);
    const bool meets = TestAabbAgainstAabb2(lo, hi, meshLo, meshHi);
    const bool visited = meets && (!tree || (children[i].m_node && Intersect(children[i].m_node->volume, bounds)));
    const btCollisionAlgorithm* algorithm = m_childCollisionAlgorithms[i];
    if (!visited) {
      // Left alone only without an algorithm (one that met before would be dropped, one kept might hold contacts).
      if (algorithm) return false;
      continue;
    }
    // A box's algorithm against a mesh is a BoxMeshAlgorithm (the dispatcher makes no other); none yet: one is made.
    if (!algorithm || child->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    if (!static_cast<const BoxMeshAlgorithm*>(algorithm)->Idle(child, childWorld, mesh)) return false;
  }
  return true;
}

}  // namespace engine
