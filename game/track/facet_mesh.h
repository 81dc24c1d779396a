// Vaulter level files — flat-shaded pieces for the worlds below the tracks: facets, banded walls, roofs and caps
// with their colours in the vertices.
//
// Every facet has its own vertices and normal, so the worlds read as toy-like faceted shapes lit per vertex, and a
// whole world goes into a few batched meshes drawn with one vertex-coloured material. Colour bands (a tower's
// floors, a canyon wall's strata) are rows of facets, so their edges stay crisp without a texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "game/track/track_mesh.h"

namespace game {

/// One flat triangle, its front turned towards `outward` (MeshData's fronts look along Cross(b - a, c - a)).
void AddFacet(MeshData& m, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Color color,
              engine::Vector3 outward);
/// A flat four-sided facet a, b, c, d (in order round its edge), its front turned towards `outward`.
void AddFacetQuad(MeshData& m, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
                  engine::Color color, engine::Vector3 outward);

/// One band of a wall: from `height` (above the wall's foot) up to the next band, in `color`; into another mesh than
/// the walls' when `into` is set (a tower's glass, drawn with its own material).
struct WallBand {
  float height;
  engine::Color color;
  MeshData* into = nullptr;
};

/// The walls of a prism standing on the convex `ring` (corners in order round it, at the foot's height), `tall` high,
/// its top ring scaled by `topScale` about the ring's centre (1: upright walls, less: sloping ones), cut into the
/// bands (sorted by height, the first at 0). The walls face away from the ring's centre.
void AddBandedWalls(MeshData& m, const std::vector<engine::Vector3>& ring, float tall, float topScale,
                    const std::vector<WallBand>& bands);

/// A flat cap over the convex `ring` (scaled by `scale` about its centre) at height `y`, facing up.
void AddCap(MeshData& m, const std::vector<engine::Vector3>& ring, float y, float scale, engine::Color color);

/// A pointed roof over the convex `ring` at height `y`, its tip `rise` above the ring's centre.
void AddSpire(MeshData& m, const std::vector<engine::Vector3>& ring, float y, float rise, engine::Color color);

/// The corners of a rectangle `w` by `d` round `centre` (at its height), turned `yaw` degrees.
std::vector<engine::Vector3> Rectangle(engine::Vector3 centre, float w, float d, float yaw = 0);

/// The corners of a regular polygon of `sides` round `centre`, `radius` out, turned by `turn` radians.
std::vector<engine::Vector3> Polygon(engine::Vector3 centre, float radius, int sides, float turn = 0);

/// A repeatable number in 0…1 for a shape's seed and one of its features (a ridge, a floor, a stratum).
float Hash01(uint32_t seed, uint32_t k);

/// An engine mesh that takes over the streams of `m`, vertex colours included.
engine::MeshPtr MakeMesh(MeshData&& m, const std::string& name);

/// A colour `k` times as bright (clamped to 1).
engine::Color Shade(engine::Color c, float k);

}  // namespace game
