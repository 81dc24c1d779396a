#include "game/track/peak_mesh.h"

#include <algorithm>
#include <cmath>

#include "game/track/facet_mesh.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

constexpr float kTau = 6.2831853f;


// One flat-shaded triangle with its own vertices; its front looks along Cross(b - a, c - a), as MeshData's quads.
void Face(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Color ca, Color cb, Color cc) {
  const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  int i0 = m.AddVertex(a, n, {}, ca);
  int i1 = m.AddVertex(b, n, {}, cb);
  int i2 = m.AddVertex(c, n, {}, cc);
  m.triangles.insert(m.triangles.end(), {i0, i1, i2});
}

}  // namespace

Vector3 AddPeak(MeshData& out, Vector3 base, float radius, float height, uint32_t seed, const PeakStyle& style) {
  // Rings from the foot to just under the summit, each a little jagged and turned; the summit off-centre. The whole
  // mountain is drawn out along one direction, so that most of the range reads as ridges rather than cones.
  constexpr int kSides = 9;
  constexpr int kRings = 4;
  const float ridgeAngle = Hash01(seed, 60) * kTau, ridge = 1.0f + 0.6f * Hash01(seed, 61);
  const Vector3 along{std::cos(ridgeAngle), 0, std::sin(ridgeAngle)};
  Vector3 ring[kRings][kSides];
  for (int r = 0; r < kRings; ++r) {
    const float t = static_cast<float>(r) / kRings;  // 0 at the foot
    const float y = height * (t + (r ? (Hash01(seed, 90 + r) - 0.5f) * 0.08f : 0.0f));
    const float spread = radius * (1.0f - t) * (1.0f - t * 0.25f);
    const float turn = Hash01(seed, 80 + r) * kTau / kSides;
    for (int s = 0; s < kSides; ++s) {
      const float a = turn + kTau * static_cast<float>(s) / kSides;
      const float k = 0.72f + 0.5f * Hash01(seed, static_cast<uint32_t>(r * kSides + s));
      Vector3 p{std::cos(a) * spread * k, y, std::sin(a) * spread * k};
      p = p + along * (Vector3::Dot(p, along) * (ridge - 1));
      ring[r][s] = base + p;
    }
  }
  const Vector3 top = base + Vector3{(Hash01(seed, 70) - 0.5f) * radius * 0.25f, height,
                                     (Hash01(seed, 71) - 0.5f) * radius * 0.25f};
  // Each facet takes one colour from the height of its middle: forest at the foot, rock with a shade of its own
  // (the low count reads as a carved, faceted mountain), and snow above a ragged line.
  auto colour = [&](Vector3 a, Vector3 b, Vector3 c, uint32_t k) {
    const float share = ((a.y + b.y + c.y) / 3 - base.y) / std::max(height, 1e-3f);
    const float line = style.snowLine + (Hash01(seed, 200 + k) - 0.5f) * 0.12f;
    if (share >= line) return style.snow;
    if (share < style.treeLine) return style.forest;
    const float tone = 0.88f + 0.24f * Hash01(seed, 400 + k);
    return Color{std::min(1.0f, style.rock.r * tone), std::min(1.0f, style.rock.g * tone),
                 std::min(1.0f, style.rock.b * tone), 1};
  };
  auto face = [&](Vector3 a, Vector3 b, Vector3 c, uint32_t k) {
    const Color col = colour(a, b, c, k);
    Face(out, a, b, c, col, col, col);
  };
  for (int r = 0; r + 1 < kRings; ++r)
    for (int s = 0; s < kSides; ++s) {
      const int n = (s + 1) % kSides;
      const Vector3 a = ring[r][s], b = ring[r][n], c = ring[r + 1][s], d = ring[r + 1][n];
      const uint32_t k = static_cast<uint32_t>(r * kSides + s) * 2;
      face(a, c, b, k);
      face(b, c, d, k + 1);
    }
  for (int s = 0; s < kSides; ++s) face(ring[kRings - 1][s], top, ring[kRings - 1][(s + 1) % kSides], 300 + s);
  return along * ridge;
}

Vector3 AlongRidge(Vector3 offset, Vector3 ridge) {
  const float stretch = ridge.magnitude();
  if (stretch < 1e-6f) return offset;
  const Vector3 along = ridge / stretch;
  return offset + along * (Vector3::Dot(offset, along) * (stretch - 1));
}

void AddPine(MeshData& out, Vector3 base, float height, Color needles) {
  // Two cones of needles, the lower one down to the ground: from the road above, a trunk would never show.
  constexpr int kSides = 6;
  const Color dark{needles.r * 0.7f, needles.g * 0.7f, needles.b * 0.7f, 1};
  auto cone = [&](float y0, float y1, float radius, Color foot, Color tip) {
    const Vector3 apex = base + Vector3{0, y1, 0};
    for (int s = 0; s < kSides; ++s) {
      const float a0 = kTau * static_cast<float>(s) / kSides, a1 = kTau * static_cast<float>(s + 1) / kSides;
      const Vector3 p0 = base + Vector3{std::cos(a0) * radius, y0, std::sin(a0) * radius};
      const Vector3 p1 = base + Vector3{std::cos(a1) * radius, y0, std::sin(a1) * radius};
      Face(out, p0, apex, p1, foot, tip, foot);
    }
  };
  cone(0, height * 0.62f, height * 0.3f, dark, needles);
  cone(height * 0.38f, height, height * 0.22f, dark, needles);
}

}  // namespace game
