// Vaulter level files — snowy mountains for the world below a floating track: faceted ridges of rock with a snow
// cap and a wooded foot, and pines at their feet, their colours in the vertices.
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
  engine::Color forest{0.2f, 0.36f, 0.3f, 1};
  /// Share of the height above which the mountain is white, and below which its foot is wooded.
  float snowLine = 0.55f;
  float treeLine = 0.16f;
};

/// A jagged ridge standing on `base`: about `radius` across its foot (drawn out along one direction), `height` to its
/// summit; `seed` shapes its ridges. Each facet has one colour. Returns the ridge's direction, as long as the
/// mountain is drawn out along it.
engine::Vector3 AddPeak(MeshData& out, engine::Vector3 base, float radius, float height, uint32_t seed,
                        const PeakStyle& style);

/// `offset` from a mountain's base drawn out along its `ridge` as AddPeak draws the mountain (to stand at its foot).
engine::Vector3 AlongRidge(engine::Vector3 offset, engine::Vector3 ridge);

/// A pine of two stacked cones, `height` tall, standing on `base`.
void AddPine(MeshData& out, engine::Vector3 base, float height, engine::Color needles);

}  // namespace game
