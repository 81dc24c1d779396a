#include "game/track/city_mesh.h"

#include <algorithm>
#include <cmath>

#include "game/track/facet_mesh.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

// The colour of one floor's windows: by day a tint of the glass, after dark most floors lit and some not.
Color WindowColour(const CityStyle& style, uint32_t seed, uint32_t floor) {
  const float r = Hash01(seed, 100 + floor);
  if (style.night) return r < 0.15f ? style.dark : Shade(style.lit, 0.95f + 0.15f * r);
  return Shade(style.glass, 0.85f + 0.3f * r);
}

// A box of plant (lift rooms, air handling) on a roof: plain walls and a cap.
void RoofBox(CityMeshes& out, Vector3 centre, float w, float d, float tall, float yaw, Color color) {
  const auto ring = Rectangle(centre, w, d, yaw);
  AddBandedWalls(out.walls, ring, tall, 1, {{0, color}});
  AddCap(out.walls, ring, centre.y + tall, 1, Shade(color, 1.1f));
}

// Walls of `tall` metres over `ring`: a lobby of glass, then floors of wall and windows up to a parapet.
void FloorsOfWindows(CityMeshes& out, const std::vector<Vector3>& ring, float tall, Color wall, uint32_t seed,
                     const CityStyle& style, int maxBands) {
  std::vector<WallBand> bands;
  const float lobby = std::min(4.5f, tall * 0.25f), parapet = std::min(1.6f, tall * 0.1f);
  bands.push_back({0, wall});
  bands.push_back({0.8f, WindowColour(style, seed, 0), &out.glass});
  const float body = tall - lobby - parapet;
  const int floors = std::clamp(static_cast<int>(body / 8.0f), 1, std::max(1, maxBands));
  const float storey = body / static_cast<float>(floors);
  for (int i = 0; i < floors; ++i) {
    const float y = lobby + storey * static_cast<float>(i);
    bands.push_back({y, wall});
    bands.push_back({y + storey * 0.38f, WindowColour(style, seed, static_cast<uint32_t>(i + 1)), &out.glass});
  }
  bands.push_back({tall - parapet, Shade(wall, 0.9f)});
  AddBandedWalls(out.walls, ring, tall, 1, bands);
}

}  // namespace

void AddTower(CityMeshes& out, Vector3 foot, float w, float d, float tall, float yaw, uint32_t seed,
              const CityStyle& style, int bands) {
  const Color wall = style.walls[static_cast<int>(Hash01(seed, 1) * 3.999f)];
  // The tallest towers step back once, about two thirds of the way up, and end in a spire; others may carry a box of
  // plant or a glowing sign. `tall` is to the very top.
  const bool setback = tall > 45 && w > 14 && d > 14;
  const bool plant = !setback && bands > 2 && Hash01(seed, 3) < 0.7f;
  const bool sign = plant && style.night && Hash01(seed, 6) < 0.3f;
  const float plantTall = sign ? 1.6f : 3.0f;
  const float lower = setback ? tall * 0.6f : plant ? tall - plantTall : tall;
  const auto ring = Rectangle(foot, w, d, yaw);
  FloorsOfWindows(out, ring, lower, wall, seed, style, setback ? std::max(1, bands * 2 / 3) : bands);
  AddCap(out.walls, ring, foot.y + lower, 1, style.roof);
  if (setback) {
    const Vector3 top{foot.x, foot.y + lower, foot.z};
    const float k = 0.62f + 0.15f * Hash01(seed, 2);
    const float spire = std::min(std::min(w, d) * k * 0.5f, tall * 0.15f);
    const auto upper = Rectangle(top, w * k, d * k, yaw);
    FloorsOfWindows(out, upper, tall - lower - spire, Shade(wall, 1.06f), seed + 7, style, std::max(1, bands / 3));
    AddSpire(out.walls, upper, foot.y + tall - spire, spire, style.roof);
    return;
  }
  if (plant) {
    const Vector3 roof{foot.x + (Hash01(seed, 4) - 0.5f) * w * 0.3f, foot.y + lower,
                       foot.z + (Hash01(seed, 5) - 0.5f) * d * 0.3f};
    RoofBox(out, roof, w * 0.35f, d * 0.3f, plantTall, yaw, sign ? style.neon : Shade(style.roof, 1.2f));
  }
}

void AddHouse(CityMeshes& out, Vector3 foot, float w, float d, float yaw, uint32_t seed, const CityStyle& style) {
  const Color wall = Shade(style.walls[static_cast<int>(Hash01(seed, 1) * 3.999f)], 1.05f);
  const auto ring = Rectangle(foot, w, d, yaw);
  const float tall = 6.5f;
  AddBandedWalls(out.walls, ring, tall, 1,
                 {{0, wall}, {1.6f, WindowColour(style, seed, 1), &out.glass}, {3.0f, wall}});
  // A hipped roof: a low spire over a rectangle reads as four tiled slopes.
  AddSpire(out.walls, Rectangle({foot.x, foot.y, foot.z}, w * 1.08f, d * 1.08f, yaw), foot.y + tall,
           std::min(w, d) * 0.35f, Shade(style.tiles, 0.85f + 0.3f * Hash01(seed, 2)));
}

void AddPark(CityMeshes& out, Vector3 centre, float size, uint32_t seed, const CityStyle& style) {
  AddCap(out.walls, Rectangle(centre, size, size), centre.y + 0.4f, 1, style.grass);
  const int trees = 3 + static_cast<int>(Hash01(seed, 1) * 4);
  for (int i = 0; i < trees; ++i) {
    const Vector3 at{centre.x + (Hash01(seed, 10 + i) - 0.5f) * size * 0.8f, centre.y + 0.4f,
                     centre.z + (Hash01(seed, 20 + i) - 0.5f) * size * 0.8f};
    const float r = 3.5f + 2.5f * Hash01(seed, 30 + i);
    // A round crown on a short trunk: two low five-sided cones back to back.
    const auto ring = Polygon({at.x, at.y + r * 0.9f, at.z}, r, 5, Hash01(seed, 40 + i) * 6.28f);
    AddSpire(out.walls, ring, at.y + r * 0.9f, r * 1.1f, Shade(style.grass, 0.7f + 0.2f * Hash01(seed, 50 + i)));
    AddSpire(out.walls, ring, at.y + r * 0.9f, -r * 0.8f, Shade(style.grass, 0.55f));
  }
}

void AddPavement(CityMeshes& out, Vector3 centre, float size, const CityStyle& style) {
  AddCap(out.walls, Rectangle(centre, size, size), centre.y + 0.3f, 1, style.pavement);
}

void AddStadium(CityMeshes& out, Vector3 centre, float radius, const CityStyle& style) {
  constexpr int kSides = 14;
  // The stands: an outer wall with a band of lights, and the inner slope of seats down to the pitch, stretched long.
  std::vector<Vector3> outer, inner;
  for (int i = 0; i < kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    outer.push_back({centre.x + std::cos(a) * radius * 1.3f, centre.y, centre.z + std::sin(a) * radius});
    inner.push_back({centre.x + std::cos(a) * radius * 0.85f, centre.y, centre.z + std::sin(a) * radius * 0.62f});
  }
  const float tall = radius * 0.28f;
  AddBandedWalls(out.walls, outer, tall, 1,
                 {{0, style.walls[1]}, {tall * 0.7f, style.night ? style.lit : Shade(style.walls[1], 1.15f),
                                        style.night ? &out.glass : nullptr}});
  for (int i = 0; i < kSides; ++i) {
    const int n = (i + 1) % kSides;
    const Vector3 a{outer[i].x, centre.y + tall, outer[i].z}, b{outer[n].x, centre.y + tall, outer[n].z};
    const Vector3 c{inner[n].x, centre.y + 2, inner[n].z}, d{inner[i].x, centre.y + 2, inner[i].z};
    AddFacetQuad(out.walls, a, b, c, d, i % 2 ? Shade(style.neon, 0.7f) : Shade(style.walls[0], 0.9f),
                 Vector3{centre.x - a.x, radius, centre.z - a.z});
  }
  AddCap(out.walls, inner, centre.y + 2, 1, style.grass);
}

void AddTvTower(CityMeshes& out, Vector3 foot, float tall, const CityStyle& style) {
  const Color concrete = style.walls[0];
  const auto base = Polygon(foot, 5.0f, 6);
  AddBandedWalls(out.walls, base, tall * 0.72f, 0.45f, {{0, concrete}});
  // The pod: a drum with a ring of windows between a wider floor and a roof, and the antenna over it.
  const Vector3 pod{foot.x, foot.y + tall * 0.72f, foot.z};
  const auto drum = Polygon(pod, 9.0f, 8);
  AddSpire(out.walls, drum, pod.y, -6.0f, Shade(concrete, 0.8f));
  AddBandedWalls(out.walls, drum, 7.0f, 1.0f,
                 {{0, concrete}, {2.0f, style.night ? style.lit : style.glass, &out.glass}, {5.0f, concrete}});
  AddSpire(out.walls, drum, pod.y + 7.0f, 4.0f, Shade(concrete, 1.1f));
  const auto mast = Polygon({pod.x, pod.y + 11.0f, pod.z}, 0.8f, 4);
  AddSpire(out.walls, mast, pod.y + 11.0f, tall * 0.28f - 11.0f, style.night ? style.neon : Color{0.9f, 0.2f, 0.2f, 1});
}

}  // namespace game
