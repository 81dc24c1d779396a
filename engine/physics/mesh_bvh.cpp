// Vaulter engine — Bullet's mesh tree, built faster (see the header for why it is the same tree).
#include "engine/physics/mesh_bvh.h"

#include <algorithm>

namespace engine {

void MeshBvh::Bounds(const std::vector<btScalar>& xyz, const std::vector<int>& triangles, btVector3& lo,
                     btVector3& hi) {
  // The shape asks for the supporting vertex along each axis, both ways, over every corner of every triangle in
  // order: the first corner strictly beyond all earlier ones wins, then the shape's margin (still zero) is added.
  // Each winning dot product is the coordinate itself (the other two terms are zeros); with no corner at all the
  // support point stays at the origin.
  float most[3] = {0, 0, 0}, least[3] = {0, 0, 0};
  float mostDot[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  float leastDot[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  for (int v : triangles) {
    const btScalar* p = &xyz[static_cast<size_t>(v) * 3];
    for (int a = 0; a < 3; ++a) {
      const btVector3 corner(p[0], p[1], p[2]);
      btVector3 axis(0, 0, 0);
      axis[a] = 1;
      const float up = axis.dot(corner);
      if (up > mostDot[a]) {
        mostDot[a] = up;
        most[a] = corner[a];
      }
      axis[a] = -1;
      const float down = axis.dot(corner);
      if (down > leastDot[a]) {
        leastDot[a] = down;
        least[a] = corner[a];
      }
    }
  }
  const btScalar margin = 0;
  lo.setValue(least[0] - margin, least[1] - margin, least[2] - margin);
  hi.setValue(most[0] + margin, most[1] + margin, most[2] + margin);
}

void MeshBvh::Measure(Leaf& leaf) const {
  const btVector3 lo = unQuantize(leaf.node.m_quantizedAabbMin);
  const btVector3 hi = unQuantize(leaf.node.m_quantizedAabbMax);
  quantize(leaf.mergeMin, lo, 0);
  quantize(leaf.mergeMax, hi, 1);
  const btVector3 c = btScalar(0.5) * (hi + lo);
  leaf.center[0] = c.x();
  leaf.center[1] = c.y();
  leaf.center[2] = c.z();
}

void MeshBvh::Build(btStridingMeshInterface& mesh, const btVector3& lo, const btVector3& hi) {
  m_useQuantization = true;
  setQuantizationValues(lo, hi);

  // The leaves, one per triangle in the mesh's order, exactly as btOptimizedBvh::build packs them.
  struct Collect : btInternalTriangleIndexCallback {
    MeshBvh& tree;
    explicit Collect(MeshBvh& t) : tree(t) {}
    void internalProcessTriangleIndex(btVector3* triangle, int partId, int triangleIndex) override {
      btVector3 aabbMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
      btVector3 aabbMax(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
      for (int k = 0; k < 3; ++k) {
        aabbMin.setMin(triangle[k]);
        aabbMax.setMax(triangle[k]);
      }
      // A flat triangle still gets bounds of some thickness along every axis.
      const btScalar minDimension = btScalar(0.002), minHalfDimension = btScalar(0.001);
      for (int a = 0; a < 3; ++a)
        if (aabbMax[a] - aabbMin[a] < minDimension) {
          aabbMax[a] = aabbMax[a] + minHalfDimension;
          aabbMin[a] = aabbMin[a] - minHalfDimension;
        }
      Leaf leaf;
      tree.quantize(leaf.node.m_quantizedAabbMin, aabbMin, 0);
      tree.quantize(leaf.node.m_quantizedAabbMax, aabbMax, 1);
      leaf.node.m_escapeIndexOrTriangleIndex = (partId << (31 - MAX_NUM_PARTS_IN_BITS)) | triangleIndex;
      tree.Measure(leaf);
      tree.leaves_.push_back(leaf);
    }
  } collect(*this);
  leaves_.clear();
  mesh.InternalProcessAllTriangles(&collect, m_bvhAabbMin, m_bvhAabbMax);
  const int n = static_cast<int>(leaves_.size());
  m_quantizedContiguousNodes.resize(2 * n);
  m_curNodeIndex = 0;
  if (n > 0) BuildTree(0, n);

  // A tree smaller than one subtree gets its one header.
  if (n > 0 && !m_SubtreeHeaders.size()) {
    btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
    subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
    subtree.m_rootNodeIndex = 0;
    subtree.m_subtreeSize =
        m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
  }
  m_subtreeHeaderCount = m_SubtreeHeaders.size();
  m_quantizedLeafNodes.clear();
  m_leafNodes.clear();
  leaves_.clear();
  leaves_.shrink_to_fit();
}

void MeshBvh::BuildTree(int start, int end) {
  const int count = end - start;
  const int first = m_curNodeIndex;
  if (count == 1) {
    m_quantizedContiguousNodes[m_curNodeIndex] = leaves_[static_cast<size_t>(start)].node;
    m_curNodeIndex++;
    return;
  }
  Leaf* leaf = leaves_.data();

  // The split axis: where the leaves' middles spread the most (the same sums in the same order as Bullet's).
  float mean[3] = {0, 0, 0};
  for (int i = start; i < end; ++i)
    for (int a = 0; a < 3; ++a) mean[a] += leaf[i].center[a];
  const float perLeaf = btScalar(1.) / static_cast<btScalar>(count);
  for (float& m : mean) m *= perLeaf;
  float spread[3] = {0, 0, 0};
  for (int i = start; i < end; ++i)
    for (int a = 0; a < 3; ++a) {
      const float d = leaf[i].center[a] - mean[a];
      spread[a] += d * d;
    }
  const float perDegree = btScalar(1.) / (static_cast<btScalar>(count) - 1);
  for (float& s : spread) s *= perDegree;
  const int axis = btVector3(spread[0], spread[1], spread[2]).maxAxis();

  // Leaves beyond the mean first; a split too near either end falls back to the middle.
  const float splitValue = mean[axis];
  int split = start;
  for (int i = start; i < end; ++i)
    if (leaf[i].center[axis] > splitValue) {
      std::swap(leaf[i], leaf[split]);
      split++;
    }
  const int balanced = count / 3;
  if (split <= start + balanced || split >= end - 1 - balanced) split = start + (count >> 1);

  m_curNodeIndex++;
  const int left = m_curNodeIndex;
  BuildTree(start, split);
  const int right = m_curNodeIndex;
  BuildTree(split, end);

  // This node's bounds: every leaf below it, packed again as Bullet's merge packs them, starting from the empty
  // bounds Bullet starts from. Taken from the two halves (a half that is one leaf gives its leaf's packed bounds):
  // the smallest and largest of all come out the same however they are grouped.
  btQuantizedBvhNode& node = m_quantizedContiguousNodes[first];
  quantize(node.m_quantizedAabbMin, m_bvhAabbMax, 0);
  quantize(node.m_quantizedAabbMax, m_bvhAabbMin, 1);
  for (const int child : {left, right}) {
    const bool single = child == left ? split - start == 1 : end - split == 1;
    const unsigned short* lo = single ? leaf[child == left ? start : split].mergeMin
                                      : m_quantizedContiguousNodes[child].m_quantizedAabbMin;
    const unsigned short* hi = single ? leaf[child == left ? start : split].mergeMax
                                      : m_quantizedContiguousNodes[child].m_quantizedAabbMax;
    for (int a = 0; a < 3; ++a) {
      node.m_quantizedAabbMin[a] = std::min(node.m_quantizedAabbMin[a], lo[a]);
      node.m_quantizedAabbMax[a] = std::max(node.m_quantizedAabbMax[a], hi[a]);
    }
  }

  const int escape = m_curNodeIndex - first;
  if (escape * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES)
    updateSubtreeHeaders(left, right);
  setInternalNodeEscapeIndex(first, escape);
}

}  // namespace engine
