/*
 * Appends flat-coloured geometry to a MeshData. Rectangle and Polygon make a ring of corners;
 * AddBandedWalls, AddCap and AddSpire turn that ring into facets, and AddFacet and AddFacetQuad
 * settle the winding and normal before writing vertices. MakeMesh finally moves the gathered
 * streams into an engine mesh. The ring builders drop rings of fewer than three corners and take
 * their heights from arguments or the ring's centre, not from single corners.
 */
#include "game/track/facet_mesh.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

// Averages the corners; an empty ring gives the zero vector instead of a division by zero.
Vector3 Centre(const std::vector<Vector3>& ring) {
  Vector3 c{};
  for (const Vector3& p : ring) c = c + p;
  return ring.empty() ? c : c / static_cast<float>(ring.size());
}

// A ring point moved towards (or away from) the centre, at height y.
Vector3 Scaled(Vector3 p, Vector3 centre, float k, float y) {
  return {centre.x + (p.x - centre.x) * k, y, centre.z + (p.z - centre.z) * k};
}

}  // namespace

void AddFacet(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 outward) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  // A triangle with practically no area has no usable normal, so it is dropped before normalizing.
  if (n.sqrMagnitude() < 1e-12f) return;
  if (Vector3::Dot(n, outward) < 0) {
    // Swapping two corners reverses the winding, and the normal is negated with it so that both
    // still agree.
    std::swap(b, c);
    n = n * -1.0f;
  }
  n = n.normalized();
  const int i0 = m.AddVertex(a, n, {}, color);
  const int i1 = m.AddVertex(b, n, {}, color);
  const int i2 = m.AddVertex(c, n, {}, color);
  m.triangles.insert(m.triangles.end(), {i0, i1, i2});
}

void AddFacetQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 outward) {
  // Sums the cross products of the triangles a-b-c and a-c-d, so a quad with one edge shrunk to a
  // point still gets a normal from the other half.
  Vector3 n = Vector3::Cross(b - a, c - a) + Vector3::Cross(c - a, d - a);
  if (n.sqrMagnitude() < 1e-12f) return;
  if (Vector3::Dot(n, outward) < 0) {
    // Swapping b and d walks the same edge backwards (a, d, c, b) and keeps the a-c diagonal that
    // the indices split along.
    std::swap(b, d);
    n = n * -1.0f;
  }
  n = n.normalized();
  const int i0 = m.AddVertex(a, n, {}, color);
  const int i1 = m.AddVertex(b, n, {}, color);
  const int i2 = m.AddVertex(c, n, {}, color);
  const int i3 = m.AddVertex(d, n, {}, color);
  m.triangles.insert(m.triangles.end(), {i0, i1, i2, i0, i2, i3});
}

void AddBandedWalls(MeshData& m, const std::vector<Vector3>& ring, float tall, float topScale,
                    const std::vector<WallBand>& bands) {
  if (ring.size() < 3 || bands.empty() || tall <= 0) return;
  const Vector3 centre = Centre(ring);
  const float foot = centre.y;
  for (size_t b = 0; b < bands.size(); ++b) {
    const float h0 = std::clamp(bands[b].height, 0.0f, tall);
    const float h1 = b + 1 < bands.size() ? std::clamp(bands[b + 1].height, 0.0f, tall) : tall;
    // Skips bands left without height, such as one starting at or above the top, or one whose
    // successor does not start higher.
    if (h1 <= h0) continue;
    // The scale runs linearly from 1 at the foot to topScale at the top: with tall 10 and topScale
    // 0.5, a band edge at height 4 gets 1 - 0.5 * 0.4 = 0.8.
    const float k0 = 1 + (topScale - 1) * h0 / tall, k1 = 1 + (topScale - 1) * h1 / tall;
    for (size_t i = 0; i < ring.size(); ++i) {
      const Vector3& p = ring[i];
      const Vector3& q = ring[(i + 1) % ring.size()];
      const Vector3 a = Scaled(p, centre, k0, foot + h0), d = Scaled(q, centre, k0, foot + h0);
      const Vector3 bb = Scaled(p, centre, k1, foot + h1), c = Scaled(q, centre, k1, foot + h1);
      const Vector3 mid = (a + c) * 0.5f;
      AddFacetQuad(bands[b].into ? *bands[b].into : m, a, bb, c, d, bands[b].color,
                   Vector3{mid.x - centre.x, 0, mid.z - centre.z});
    }
  }
}

// Fans triangles out from the centre, one per ring edge, which covers the shape properly only
// while the ring is convex.
void AddCap(MeshData& m, const std::vector<Vector3>& ring, float y, float scale, Color color) {
  if (ring.size() < 3) return;
  const Vector3 centre = Centre(ring);
  const Vector3 c{centre.x, y, centre.z};
  for (size_t i = 0; i < ring.size(); ++i)
    AddFacet(m, c, Scaled(ring[i], centre, scale, y), Scaled(ring[(i + 1) % ring.size()], centre, scale, y), color,
             Vector3::up());
}

// A negative rise puts the tip below the ring, as the underside of a tree crown needs; the small
// vertical part of the outward hint follows the sign of rise.
void AddSpire(MeshData& m, const std::vector<Vector3>& ring, float y, float rise, Color color) {
  if (ring.size() < 3) return;
  const Vector3 centre = Centre(ring);
  const Vector3 tip{centre.x, y + rise, centre.z};
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector3 a = Scaled(ring[i], centre, 1, y), b = Scaled(ring[(i + 1) % ring.size()], centre, 1, y);
    const Vector3 mid = (a + b) * 0.5f;
    AddFacet(m, a, tip, b, color, Vector3{mid.x - centre.x, rise * 0.1f, mid.z - centre.z});
  }
}

std::vector<Vector3> Rectangle(Vector3 centre, float w, float d, float yaw) {
  const float a = yaw * 0.017453293f, c = std::cos(a), s = std::sin(a);
  std::vector<Vector3> out;
  // These are full sizes; the 0.5 in the loop halves them. At yaw 90 the corner (w, d) lands at
  // (d/2, -w/2) from the centre.
  const float corners[4][2] = {{-w, -d}, {w, -d}, {w, d}, {-w, d}};
  for (const auto& [x, z] : corners)
    out.push_back({centre.x + (x * c + z * s) * 0.5f, centre.y, centre.z + (-x * s + z * c) * 0.5f});
  return out;
}

std::vector<Vector3> Polygon(Vector3 centre, float radius, int sides, float turn) {
  std::vector<Vector3> out;
  for (int i = 0; i < sides; ++i) {
    const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    out.push_back({centre.x + std::cos(a) * radius, centre.y, centre.z + std::sin(a) * radius});
  }
  return out;
}

// Depends only on its two arguments, with unsigned wrap-around as part of the mixing. Both 0 and 1
// can come out, so a caller picking one of four colours multiplies by 3.999 to stay within index
// 3.
float Hash01(uint32_t seed, uint32_t k) {
  uint32_t h = seed * 0x9E3779B1u ^ (k + 0x7F4A7C15u) * 0x85EBCA6Bu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Empties the streams by moving them, so the caller must not go on using m's contents afterwards.
engine::MeshPtr MakeMesh(MeshData&& m, const std::string& name) {
  auto mesh = std::make_shared<engine::Mesh>(name);
  mesh->vertices(std::move(m.vertices));
  mesh->normals(std::move(m.normals));
  mesh->uv(std::move(m.uv));
  mesh->colors(std::move(m.colors));
  mesh->triangles(std::move(m.triangles));
  return mesh;
}

// Clamps only the upper end and leaves alpha alone: 0.9 at k = 1.2 would be 1.08 and becomes 1.
Color Shade(Color c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

}  // namespace game
