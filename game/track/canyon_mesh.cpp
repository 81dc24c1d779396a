/*
 * Appends canyon scenery as coloured facets to a mesh the caller owns. CanyonStyleFor derives a
 * palette from one ground colour, and the rock and river builders paint from it. Irregular rock
 * shapes come from Hash01 on the caller's seed, with a different second argument for each use.
 */
#include "game/track/canyon_mesh.h"

#include <algorithm>
#include <cmath>

#include "game/track/facet_mesh.h"

namespace game {

using engine::Color;
using engine::Vector3;

// Water is not derived from the ground and keeps the default of CanyonStyle.
CanyonStyle CanyonStyleFor(Color ground) {
  CanyonStyle s;
  const Color pale = Color::Lerp(ground, Color::white(), 0.4f);
  s.strata = {Shade(ground, 0.72f), Shade(ground, 1.12f), pale, Shade(ground, 0.9f), Shade(ground, 1.3f),
              Shade(ground, 0.6f)};
  s.top = Shade(pale, 1.05f);
  s.sand = Color::Lerp(ground, Color{0.95f, 0.86f, 0.66f, 1}, 0.6f);
  return s;
}

void AddRockStack(MeshData& m, Vector3 foot, float radius, float tall, float topScale, int sides, int layers,
                  uint32_t seed, const CanyonStyle& style) {
  // Empty strata would make the modulo below divide by zero.
  if (tall <= 0 || style.strata.empty()) return;
  std::vector<Vector3> ring;
  const float turn = Hash01(seed, 1) * 6.2831853f;
  for (int i = 0; i < sides; ++i) {
    const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    const float r = radius * (0.75f + 0.4f * Hash01(seed, 10 + i));
    ring.push_back({foot.x + std::cos(a) * r, foot.y, foot.z + std::sin(a) * r});
  }
  // Strata of uneven thickness, starting at a different layer on every stack.
  std::vector<WallBand> bands;
  const int first = static_cast<int>(Hash01(seed, 2) * static_cast<float>(style.strata.size()));
  float h = 0;
  for (int i = 0; i < layers; ++i) {
    // A band stores the height where it starts, measured from the foot. The modulo wraps round the
    // palette when a stack has more layers than colours.
    bands.push_back({h, style.strata[static_cast<size_t>(first + i) % style.strata.size()]});
    // Each layer takes 0.7 to 1.3 of an even share: 30 high in 5 layers gives 4.2 to 7.8 each.
    h += tall / static_cast<float>(layers) * (0.7f + 0.6f * Hash01(seed, 30 + i));
  }
  AddBandedWalls(m, ring, tall, topScale, bands);
  AddCap(m, ring, foot.y + tall, topScale, style.top);
}

void AddRiver(MeshData& m, const std::vector<Vector3>& course, float width, const CanyonStyle& style) {
  if (course.size() < 2) return;
  // Each stretch is a flat facet between the cross-sections at its ends: the banks first, the water just over them.
  auto across = [&](size_t i) {
    // The direction runs from the previous point to the next, clamped at the ends. Neighbouring
    // stretches share the cross-section at their common point, so bends leave no gap.
    const Vector3 ahead = course[std::min(i + 1, course.size() - 1)] - course[i > 0 ? i - 1 : 0];
    return Vector3{ahead.z, 0, -ahead.x}.normalized();
  };
  struct Strip {
    float half, lift;
    Color color;
  };
  // For a width of 10 the water spans 10 and the sand 18, leaving 4 of bank on each side.
  const Strip strips[] = {{width * 0.9f, 0.4f, style.sand}, {width * 0.5f, 0.8f, style.water}};
  for (const auto& [half, lift, color] : strips)
    for (size_t i = 0; i + 1 < course.size(); ++i) {
      const Vector3 a = course[i] + Vector3{0, lift, 0}, b = course[i + 1] + Vector3{0, lift, 0};
      const Vector3 sa = across(i) * half, sb = across(i + 1) * half;
      AddFacetQuad(m, a - sa, a + sa, b + sb, b - sb, color, Vector3::up());
    }
}

}  // namespace game
