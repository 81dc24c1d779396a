// Vaulter render — meshes: triangle lists with per-vertex streams, and the stock primitives.
//
// A mesh is plain CPU data (positions, normals, texture coordinates, vertex colours, triangle indices) and works
// without any GPU; the renderer uploads it lazily the first time it draws it and again whenever its version changes.
//
// Conventions (the same as the scenes and the game's track builder use):
//   - left-handed world: +X right, +Y up, +Z forward;
//   - a triangle (a, b, c) faces the side that Vector3::Cross(b - a, c - a) points to (clockwise seen from the front);
//     back faces are culled unless the material is double-sided;
//   - indices are ints, three per triangle.
//
// Primitives ("box", "cylinder", "sphere", "plane", "wedge", "quad", "capsule") are shared, cached meshes: never edit
// the one Mesh::Primitive returns — build a private copy with the Create* functions instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace engine {

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);

  std::string name;
  /// A hint for the uploader: the mesh changes often (dynamic meshes), so its buffers are streamed.
  bool dynamic = false;
  /// Coarser versions of this mesh, finest first, drawn instead of it when it covers few pixels on screen (and for
  /// shadows). The primitives have them; a mesh built in code may add its own.
  std::vector<std::shared_ptr<Mesh>> lods;

  // ---- Streams (setting one marks the mesh changed and, for vertices, recomputes the bounds) ----
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void vertices(std::vector<Vector3> v);
  const std::vector<Vector3>& normals() const { return normals_; }
  void normals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return uv_; }
  void uv(std::vector<Vector2> t);
  /// Vertex colours (straight alpha); empty means white.
  const std::vector<Color>& colors() const { return colors_; }
  void colors(std::vector<Color> c);
  const std::vector<int>& triangles() const { return triangles_; }
  void triangles(std::vector<int> t);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  /// Empties every stream (keeps the buffers' capacity).
  void Clear();
  /// Smooth normals: each vertex gets the area-weighted average of the faces that use it.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  /// Whole-mesh editing without reallocation (dynamic meshes reuse their buffers every frame): change the streams
  /// through the returned reference, then call EndEdit, which recomputes the bounds and bumps the version.
  struct Streams {
    std::vector<Vector3>& vertices;
    std::vector<Vector3>& normals;
    std::vector<Vector2>& uv;
    std::vector<Color>& colors;
    std::vector<int>& triangles;
  };
  Streams BeginEdit();
  void EndEdit();

  /// Empty when the mesh is drawable; otherwise what is wrong ("triangle 3 uses vertex 17 of 12", ...).
  std::string Validate() const;

  /// Identifies the mesh to the renderer's buffer cache (never reused within a process).
  uint64_t uid() const { return uid_; }
  /// Bumped by every change; the renderer re-uploads when it differs from what it has.
  uint64_t version() const { return version_; }

  // ---- Primitives ----
  /// The shared primitive of that name, or nullptr for an unknown name.
  static std::shared_ptr<Mesh> Primitive(const std::string& name);
  static bool IsPrimitiveName(const std::string& name);
  static const std::vector<std::string>& PrimitiveNames();

  /// Unit cube centred on the origin (1 × 1 × 1), one flat face per side.
  static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::one());
  /// Upright cylinder, 2 high and 1 across, centred on the origin, with capped ends.
  static std::shared_ptr<Mesh> CreateCylinder(int segments = 24, float radius = 0.5f, float height = 2.0f);
  /// Sphere 1 across.
  static std::shared_ptr<Mesh> CreateSphere(int longitudes = 24, int latitudes = 16, float radius = 0.5f);
  /// Flat ground 10 × 10 in the XZ plane, facing up, split into `divisions`² cells (texture 0…1 across).
  static std::shared_ptr<Mesh> CreatePlane(float size = 10.0f, int divisions = 10);
  /// Ramp in the unit cube: the slope rises along +Z from the bottom front edge to the top back edge.
  static std::shared_ptr<Mesh> CreateWedge();
  /// 1 × 1 square in the XY plane facing the camera's default view (towards -Z).
  static std::shared_ptr<Mesh> CreateQuad();
  /// Upright capsule, 2 high and 1 across.
  static std::shared_ptr<Mesh> CreateCapsule(int segments = 24, int capRings = 8, float radius = 0.5f,
                                             float height = 2.0f);

 private:
  void Touch() { ++version_; }
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  Bounds bounds_;
  uint64_t uid_ = 0;
  uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
