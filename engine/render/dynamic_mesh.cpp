/*
 * Keeps the newest quads in a fixed-size ring, overwriting the oldest, and writes them into a mesh
 * on request. AddStripEdge joins a new edge to an earlier one and sends the quad between them
 * through AddQuad. Quads and edges are numbered by separate running counters, and a number's
 * remainder by the capacity is its slot. Adding only fills the rings and sets `changed_`;
 * RebuildIfChanged later does the mesh work once for however many additions came before it.
 */
#include "engine/render/dynamic_mesh.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_world.h"

namespace engine {

REFLECT(DynamicMesh, maxQuads);

void DynamicMesh::Awake() {
  mesh_->dynamic = true;
  MeshFilter* f = GetComponent<MeshFilter>();
  if (!f) f = gameObject().AddComponent<MeshFilter>();
  f->SetMesh(mesh_);
  RenderWorld::Get().dynamicMeshes.Add(this);
}

void DynamicMesh::EnsureRing() {
  int want = std::max(1, maxQuads);
  // A new maxQuads starts both rings afresh, because existing serials would map to different slots
  // under another capacity.
  if (capacity() == want) return;
  quads_.assign(static_cast<size_t>(want), Quad{});
  edges_.assign(static_cast<size_t>(want), Edge{});
  totalQuads_ = 0;
  totalEdges_ = 0;
  changed_ = true;
  Mesh::Streams s = mesh_->BeginEdit();
  s.vertices.reserve(static_cast<size_t>(want) * 4);
  s.normals.reserve(static_cast<size_t>(want) * 4);
  s.uv.reserve(static_cast<size_t>(want) * 4);
  s.colors.reserve(static_cast<size_t>(want) * 4);
  s.triangles.reserve(static_cast<size_t>(want) * 6);
}

int DynamicMesh::quadCount() const { return std::min(totalQuads_, capacity()); }

int DynamicMesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb, Color cc, Color cd) {
  EnsureRing();
  // With a capacity of 4, serial 5 lands in slot 1 and replaces serial 1.
  Quad& q = quads_[static_cast<size_t>(totalQuads_ % capacity())];
  q.p[0] = a; q.p[1] = b; q.p[2] = c; q.p[3] = d;
  q.c[0] = ca; q.c[1] = cb; q.c[2] = cc; q.c[3] = cd;
  q.normal = Vector3::Cross(b - a, c - a).normalized();
  changed_ = true;
  return totalQuads_++;
}

int DynamicMesh::AddStripEdge(int previous, Vector3 left, Vector3 right, Color color, Vector3 normal) {
  EnsureRing();
  int cap = capacity();
  int serial = totalEdges_++;
  Edge& e = edges_[static_cast<size_t>(serial % cap)];
  // Read the predecessor before this edge may overwrite its slot (a ring of one).
  const Edge* prev = nullptr;
  Edge prevCopy;
  // Links only to an edge still held in the ring: with a capacity of 4 and serial 6, that means 3
  // to 5. A negative `previous` starts a new strip, which stores the edge but adds no quad.
  if (previous >= 0 && previous < serial && previous > serial - cap) {
    const Edge& p = edges_[static_cast<size_t>(previous % cap)];
    if (p.serial == previous) {
      prevCopy = p;
      prev = &prevCopy;
    }
  }
  e.left = left;
  e.right = right;
  e.normal = normal.normalized();
  e.color = color;
  e.serial = serial;
  if (prev) {
    // Corners previous-left, previous-right, right, left — turned to face the strip's normal.
    Vector3 a = prev->left, b = prev->right, c = right, d = left;
    // Each swap stays within one edge, so the first two corners still belong to the previous edge
    // and the colours passed to AddQuad keep matching.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), e.normal + prev->normal) < 0) {
      std::swap(a, b);  // walk round the other way: previous-right, previous-left, left, right
      std::swap(c, d);
    }
    AddQuad(a, b, c, d, prev->color, prev->color, color, color);
  }
  changed_ = true;
  return serial;
}

void DynamicMesh::Clear() {
  totalQuads_ = 0;
  totalEdges_ = 0;
  for (Edge& e : edges_) e.serial = -1;
  // Marks the now empty ring as changed so that the next rebuild also empties the mesh.
  changed_ = true;
}

bool DynamicMesh::RebuildIfChanged() {
  // Must run before the test below, since a changed maxQuads resets the ring and sets `changed_`.
  EnsureRing();
  if (!changed_) return false;
  changed_ = false;
  int n = quadCount();
  int cap = capacity();
  // After 6 quads in a ring of 4, n is 4 and first is 2, so the loop reads slots 2, 3, 0, 1:
  // oldest to newest.
  int first = totalQuads_ - n;  // oldest living serial
  Mesh::Streams s = mesh_->BeginEdit();
  s.vertices.resize(static_cast<size_t>(n) * 4);
  s.normals.resize(static_cast<size_t>(n) * 4);
  s.uv.resize(static_cast<size_t>(n) * 4);
  s.colors.resize(static_cast<size_t>(n) * 4);
  s.triangles.resize(static_cast<size_t>(n) * 6);
  static const Vector2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < n; ++i) {
    const Quad& q = quads_[static_cast<size_t>((first + i) % cap)];
    size_t v = static_cast<size_t>(i) * 4;
    for (int k = 0; k < 4; ++k) {
      s.vertices[v + k] = q.p[k];
      s.normals[v + k] = q.normal;
      s.uv[v + k] = kUv[k];
      s.colors[v + k] = q.c[k];
    }
    size_t t = static_cast<size_t>(i) * 6;
    // Both triangles start at the quad's first corner: quad 1 has b = 4 and yields 4, 5, 6 and 4,
    // 6, 7.
    int b = static_cast<int>(v);
    s.triangles[t + 0] = b;
    s.triangles[t + 1] = b + 1;
    s.triangles[t + 2] = b + 2;
    s.triangles[t + 3] = b;
    s.triangles[t + 4] = b + 2;
    s.triangles[t + 5] = b + 3;
  }
  mesh_->EndEdit();
  return true;
}

}  // namespace engine
