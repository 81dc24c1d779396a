// Vaulter engine — Bullet's tree over a static triangle mesh, made node for node as Bullet makes it, only faster.
//
// Every track piece is a triangle mesh, and a level's first physics step builds all their trees: with Bullet's own
// builder that was a fifth of a whole headless level. Bullet's builder turns each leaf's packed bounds back into
// floats (three divisions per corner) five times per level of the tree; this one works each leaf's figures out
// once and then runs the same steps in the same order (the same split axis from the same sums, the same partition,
// the same swaps, the same merged bounds and subtree headers), so the tree, and every contact found through it, is
// the one Bullet would have made. A test compares the two trees byte for byte over track-like and awkward meshes.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {

class MeshBvh : public btOptimizedBvh {
 public:
  /// What btOptimizedBvh::build(mesh, true, lo, hi) makes: the quantized tree over every triangle of `mesh`.
  void Build(btStridingMeshInterface& mesh, const btVector3& lo, const btVector3& hi);

  /// The bounds btTriangleMeshShape works out for a mesh of these vertices (x, y, z after each other) and triangles:
  /// the extremes of the vertices the triangles use. Given to the mesh beforehand (setPremadeAabb), they spare the
  /// shape six walks over all its triangles.
  static void Bounds(const std::vector<btScalar>& xyz, const std::vector<int>& triangles, btVector3& lo,
                     btVector3& hi);

 private:
  struct Leaf {
    btQuantizedBvhNode node;
    unsigned short mergeMin[3], mergeMax[3];  // the bounds as merging them into a parent packs them again
    float center[3];                          // the middle of the unpacked bounds, as the splits measure it
  };
  void BuildTree(int start, int end);
  void Measure(Leaf& leaf) const;

  std::vector<Leaf> leaves_;
};

}  // namespace engine
