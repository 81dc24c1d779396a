// Vaulter render — a mesh rebuilt from code every frame it changes: skid marks, trails, tyre tracks.
//
// Code appends quads, or strips edge by edge, into a fixed ring of `maxQuads` quads: when the ring is full the
// oldest quad is overwritten, and nothing is allocated after the first frame. At the end of a frame in which
// something was added (frame step 6) the mesh is rebuilt once, oldest quad first. Colours carry alpha, so draw it
// with a MeshRenderer whose material has vertexColors and transparent set.
//
// The mesh is in the object's local space (put the object at the origin to draw in world coordinates). On wake the
// component puts a MeshFilter on its object if there is none and shows its mesh there.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace engine {

class DynamicMesh : public Component {
 public:
  /// Size of the ring of quads.
  int maxQuads = 1024;

  /// Adds a quad with corners a, b, c, d in order around it; it faces the side Cross(b - a, c - a) points to.
  /// Returns its serial number (counting from 0).
  int AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb, Color cc, Color cd);
  int AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) { return AddQuad(a, b, c, d, color, color, color, color); }

  /// Continues a strip: the edge from `left` to `right` is joined to the edge `previous` (what the last call for
  /// this strip returned) by a quad facing `normal`. previous = -1 starts a new strip and adds no quad yet; so does
  /// an edge whose predecessor has been overwritten. Returns the handle to pass with the next edge.
  int AddStripEdge(int previous, Vector3 left, Vector3 right, Color color, Vector3 normal = Vector3::up());

  /// Removes every quad and strip.
  void Clear();
  /// Quads currently in the ring (at most maxQuads).
  int quadCount() const;
  /// Quads added since the start (or the last Clear).
  int totalQuads() const { return totalQuads_; }
  /// True when something changed since the last rebuild.
  bool changed() const { return changed_; }

  const MeshPtr& mesh() const { return mesh_; }
  /// Rebuilds the mesh when something changed (the render world calls this at the end of each frame).
  /// Returns whether it rebuilt.
  bool RebuildIfChanged();

  void Awake() override;

 private:
  struct Quad {
    Vector3 p[4];
    Color c[4];
    Vector3 normal;
  };
  struct Edge {
    Vector3 left, right, normal;
    Color color;
    int serial = -1;
  };
  void EnsureRing();
  int capacity() const { return static_cast<int>(quads_.size()); }

  std::vector<Quad> quads_;
  std::vector<Edge> edges_;
  int totalQuads_ = 0;
  int totalEdges_ = 0;
  bool changed_ = false;
  MeshPtr mesh_ = std::make_shared<Mesh>("DynamicMesh");
};

}  // namespace engine
