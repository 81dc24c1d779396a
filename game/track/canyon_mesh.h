// Vaulter level files — the canyon below a floating track: rock stacks in layered strata (the cliffs round the track,
// mesas and hoodoos under it) and a river winding over the canyon bed between sandy banks.
//
// Faceted shapes with their colours in the vertices, like the other worlds: a stack's strata are rows of facets, so
// the layers stay crisp, and the whole canyon goes into a few batched meshes drawn with one vertex-lit material.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "game/track/track_mesh.h"

namespace game {

struct CanyonStyle {
  /// The rock's strata from the foot up, repeated over the height of a stack.
  std::vector<engine::Color> strata;
  engine::Color top{0.78f, 0.56f, 0.4f, 1};     // the sunlit cap of a stack
  engine::Color water{0.22f, 0.5f, 0.56f, 1};
  engine::Color sand{0.86f, 0.72f, 0.52f, 1};
};

/// The canyon's look from the level's ground colour: strata in shades and tints of it.
CanyonStyle CanyonStyleFor(engine::Color ground);

/// A stack of rock on `foot`: a jagged polygon of `sides` about `radius` across, `tall` high, its top `topScale`
/// of its foot (less: it tapers), in `layers` strata with a flat cap.
void AddRockStack(MeshData& m, engine::Vector3 foot, float radius, float tall, float topScale, int sides, int layers,
                  uint32_t seed, const CanyonStyle& style);

/// A river along `course` (points on the canyon bed, in order), `width` wide, with sandy banks on both sides.
void AddRiver(MeshData& m, const std::vector<engine::Vector3>& course, float width, const CanyonStyle& style);

}  // namespace game
