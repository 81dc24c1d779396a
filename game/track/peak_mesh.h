// Vaulter level files — snowy mountains for the world below a floating track: faceted cones of rock with a snow cap,
// and pines at their feet, their colours in the vertices.
//
// Each face has its own vertices and normal, so the low triangle count reads as a toy-like faceted mountain rather
// than a blurred blob, and the whole range goes into a few batched meshes drawn with one vertex-lit material.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "game/track/track_mesh.h"

namespace game {

struct PeakStyle {
  engine::Color rock{0.50f, 0.56f, 0.66f, 1};
  engine::Color snow{0.97f, 0.98f, 1.0f, 1};
  /// Share of the height above which the mountain is white.
  float snowLine = 0.55f;
};

/// A jagged cone standing on `base`: `radius` across its foot, `height` to its summit; `seed` shapes its ridges.
void AddPeak(MeshData& out, engine::Vector3 base, float radius, float height, uint32_t seed, const PeakStyle& style);

/// A pine of two stacked cones on a short trunk, `height` tall, standing on `base`.
void AddPine(MeshData& out, engine::Vector3 base, float height, engine::Color needles);

}  // namespace game
