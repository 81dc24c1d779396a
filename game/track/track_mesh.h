// Vaulter level files — the road's geometry: the meshes drawn for one segment and the triangles it collides with.
//
// A segment is drawn as a floating ribbon: the asphalt surface, a white stripe (or a red-white kerb on curves) along
// each edge, a thick coloured slab under it with a lighter lip at its top, and low rails where the level wants them.
// Everything is built from the road frames of the segment (track_path.h) and is plain CPU data, so the tests check
// it without a window; the track builder hands it to meshes and colliders.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "game/track/track_path.h"

namespace game {

/// Triangle lists with per-vertex normal, texture coordinate and colour (the streams of an engine mesh).
struct MeshData {
  std::vector<engine::Vector3> vertices, normals;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Color> colors;
  std::vector<int> triangles;

  int AddVertex(engine::Vector3 p, engine::Vector3 n, engine::Vector2 t, engine::Color c);
  /// A quad whose front face looks along Cross(p01 - p00, p10 - p00); corners by (along, across).
  void AddQuad(int i00, int i01, int i11, int i10);
  bool empty() const { return triangles.empty(); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

/// The parts of one segment, each drawn with its own material.
struct SegmentMeshes {
  MeshData road;    // asphalt, textured
  MeshData stripes; // white edge stripes
  MeshData kerbs;   // red-white kerbs (curves)
  MeshData slab;    // the coloured block under the road (vertex colours)
  MeshData rails;   // low walls at the edges (vertex colours over the barrier picture)
  /// Everything above that the car can touch, as one triangle soup for a MeshCollider.
  std::vector<engine::Vector3> colliderVertices;
  std::vector<int> colliderTriangles;
};

struct RibbonStyle {
  engine::Color slab{1.0f, 0.55f, 0.2f, 1};
  float slabDepth = 1.6f;
  engine::Color rail{0.95f, 0.95f, 0.97f, 1};
  /// Metres of road per repeat of the asphalt and stripe pictures, and per four kerb blocks.
  float textureLength = 6.0f;
  float railHeight = 0.9f;
  float railThickness = 0.35f;
};

/// Width of the stripe or kerb band at each edge of a road `width` metres wide.
float EdgeBandWidth(float width);

/// Builds the meshes of one segment (none for a gap). `capStart` / `capEnd` close the slab's ends (next to a gap and
/// at the ends of the track). Vertices are in world space (the track's space).
SegmentMeshes BuildSegmentMeshes(const PlacedSegment& segment, const RibbonStyle& style, bool capStart, bool capEnd);

}  // namespace game
