// Vaulter engine — how the dispatcher makes one of our collision algorithms (in the dispatcher's own pool, whose
// element size the collision configuration must allow for).
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

template <class Algorithm, bool Swapped>
struct AlgorithmCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
    return new (mem) Algorithm(ci, body0, body1, Swapped);
  }
};

}  // namespace engine
