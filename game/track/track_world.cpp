#include "game/track/track_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/track/peak_mesh.h"

namespace game {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A small deterministic generator: the same level always gets the same world.
class Dice {
 public:
  explicit Dice(const std::string& seed) {
    for (char c : seed) state_ = (state_ ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  }
  float Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((state_ >> 40) & 0xffffff) / static_cast<float>(0x1000000);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint64_t state_ = 1469598103934665603ull;
};

// The world lies far below the road in the haze: it takes the sun per vertex but neither throws nor takes
// shadows. It fills much of the screen, and every texture or shadow lookup there would cost the software renderer
// dearly for a haze nobody looks into.
engine::MaterialPtr Ground(Color color, Color emission = Color::black(), bool unlit = false) {
  engine::MaterialPtr m = SolidMaterial(color, emission, unlit);
  m->castShadows = false;
  m->receiveShadows = false;
  m->vertexLit = true;
  return m;
}

Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

struct Footprint {
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, minY = 1e9f;
  float cx() const { return (minX + maxX) / 2; }
  float cz() const { return (minZ + maxZ) / 2; }
  float radius() const { return 0.5f * std::hypot(maxX - minX, maxZ - minZ); }
  // Distance from the rectangle the road covers (0 inside).
  float Outside(float x, float z) const {
    float dx = std::max({minX - x, 0.0f, x - maxX}), dz = std::max({minZ - z, 0.0f, z - maxZ});
    return std::hypot(dx, dz);
  }
};

Footprint Measure(const TrackPath& path) {
  Footprint f;
  for (const RoadFrame& r : path.Sample(20.0f)) {
    f.minX = std::min(f.minX, r.position.x), f.maxX = std::max(f.maxX, r.position.x);
    f.minZ = std::min(f.minZ, r.position.z), f.maxZ = std::max(f.maxZ, r.position.z);
    f.minY = std::min(f.minY, r.position.y);
  }
  if (f.minX > f.maxX) f = {-100, 100, -100, 100, 0};
  return f;
}

// The haze floor: a square grid of cells a few tens of metres wide, fine enough for the fog (worked out at the
// vertices) to follow the distance across it.
MeshData FloorGrid(Vector3 centre, float size) {
  const int cells = std::clamp(static_cast<int>(size / 60.0f), 4, 48);
  const float step = size / static_cast<float>(cells), x0 = centre.x - size / 2, z0 = centre.z - size / 2;
  MeshData m;
  for (int i = 0; i <= cells; ++i)
    for (int k = 0; k <= cells; ++k)
      m.AddVertex({x0 + static_cast<float>(i) * step, centre.y, z0 + static_cast<float>(k) * step}, Vector3::up(),
                  {}, Color::white());
  auto at = [&](int i, int k) { return i * (cells + 1) + k; };
  for (int i = 0; i < cells; ++i)
    for (int k = 0; k < cells; ++k) m.AddQuad(at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i + 1, k));
  return m;
}

// A point on a ring around the footprint's centre.
Vector3 Around(Dice& d, const Footprint& f, float inner, float outer, float y) {
  float a = d.Range(0, 6.2831853f), r = d.Range(inner, outer);
  return {f.cx() + std::cos(a) * r, y, f.cz() + std::sin(a) * r};
}

// Palms on an island's crown, and now and then a lighthouse: seen from the road high above, they tell the player
// these are places, not green blobs. Toy-sized like everything else here, so they still read from that height.
struct IslandLook {
  engine::MaterialPtr trunk = Ground(Color{0.55f, 0.4f, 0.26f, 1});
  engine::MaterialPtr fronds = Ground(Color{0.16f, 0.5f, 0.24f, 1});
  engine::MaterialPtr white = Ground(Color{0.95f, 0.95f, 0.93f, 1});
  engine::MaterialPtr red = Ground(Color{0.86f, 0.2f, 0.18f, 1});
  engine::MaterialPtr beacon = Ground(Color{1.0f, 0.93f, 0.7f, 1}, Color{1.0f, 0.85f, 0.5f, 1}, true);
};

// Nothing stands taller than `ceiling`, which keeps the space under the road clear.
int IslandLife(SceneryBatch& batch, const IslandLook& look, Vector3 at, float r, float h, float ceiling, Dice& d) {
  const auto& [trunk, fronds, white, red, beacon] = look;
  int n = 0;
  const int palms = static_cast<int>(d.Range(2, 6));
  for (int i = 0; i < palms; ++i) {
    // Within the inner third of the crown the dome is still nearly its full height.
    const float a = d.Range(0, 6.2831853f), k = d.Range(0.0f, 0.35f);
    const float dx = std::cos(a) * r * k, dz = std::sin(a) * r * k * 0.8f;
    const float ground = at.y + h * std::sqrt(std::max(0.0f, 1 - k * k)) - 0.5f, tall = d.Range(12, 18);
    if (ground + tall + 2 > ceiling) continue;
    batch.Add("cylinder", {at.x + dx, ground + tall / 2, at.z + dz}, Quaternion::Euler(d.Range(-8, 8), 0, d.Range(-8, 8)),
              {1.3f, tall / 2, 1.3f}, trunk);
    // A flat round crown: seen from above it reads as a canopy, at an eighth of a ball's triangles (there are
    // dozens of palms and the software renderer pays for every one).
    batch.Add("cylinder", {at.x + dx, ground + tall, at.z + dz}, Quaternion::identity(), {10, 0.8f, 10}, fronds);
    n += 2;
  }
  if (d.Next() < 0.3f) {
    // The lighthouse stands on the beach, where a ship would look for it.
    const float a = d.Range(0, 6.2831853f);
    const Vector3 foot{at.x + std::cos(a) * r * 1.05f, at.y + 1.2f, at.z + std::sin(a) * r * 1.05f};
    batch.Add("cylinder", foot + Vector3{0, 12, 0}, Quaternion::identity(), {5, 12, 5}, white);
    batch.Add("cylinder", foot + Vector3{0, 15, 0}, Quaternion::identity(), {5.2f, 2.4f, 5.2f}, red);
    batch.Add("sphere", foot + Vector3{0, 25.5f, 0}, Quaternion::identity(), {4, 4, 4}, beacon);
    n += 3;
  }
  return n;
}

// Sailing boats and motor launches on the open water between the islands, each drawing a pale wake.
int Boats(SceneryBatch& batch, const Footprint& f, float floor, Dice& d) {
  const auto hullWhite = Ground(Color{0.95f, 0.95f, 0.96f, 1});
  const auto hullBlue = Ground(Color{0.15f, 0.3f, 0.62f, 1});
  const auto hullRed = Ground(Color{0.8f, 0.22f, 0.2f, 1});
  const auto sail = Ground(Color{1.0f, 0.98f, 0.94f, 1});
  const auto wake = Ground(Color{0.86f, 0.93f, 0.98f, 1});
  const engine::MaterialPtr hulls[] = {hullWhite, hullBlue, hullRed};
  const float R = f.radius();
  int n = 0;
  for (int i = 0; i < 28; ++i) {
    const Vector3 at = Around(d, f, R * 0.3f, R + 360, floor);
    const float heading = d.Range(0, 360), len = d.Range(12, 22);
    const Quaternion turn = Quaternion::Euler(0, heading, 0);
    const engine::MaterialPtr& hull = hulls[static_cast<int>(d.Next() * 2.999f)];
    batch.Add("box", at + Vector3{0, 0.7f, 0}, turn, {len * 0.32f, 1.4f, len}, hull);
    batch.Add("box", at + turn * Vector3{0, 0.06f, -len * 1.1f}, turn, {len * 0.28f, 0.1f, len * 1.3f}, wake);
    if (d.Next() < 0.6f)
      batch.Add("wedge", at + turn * Vector3{0, 1.4f + len * 0.35f, -len * 0.05f}, turn,
                {0.25f, len * 0.7f, len * 0.55f}, sail);
    else
      batch.Add("box", at + turn * Vector3{0, 1.9f, -len * 0.12f}, turn, {len * 0.24f, 1.1f, len * 0.4f}, hullWhite);
    n += 3;
  }
  return n;
}

int Sea(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  auto sand = Ground(Color{0.93f, 0.84f, 0.62f, 1});
  auto grass = Ground(Color{0.36f, 0.7f, 0.34f, 1});
  auto rock = Ground(Shade(look.accent, 0.55f));
  const IslandLook life;
  const float R = f.radius();
  int n = 0;
  // Islands, their rocks and palms all stay well under the lowest stretch of road: an island may lie below the
  // track, and a hill poking up through the slab would read as a fault.
  const float ceiling = f.minY - 20;
  for (int i = 0; i < 22; ++i) {
    Vector3 at = Around(d, f, R * 0.2f, R + 420, floor);
    float r = d.Range(22, 70), h = std::min(r * d.Range(0.35f, 0.8f), (ceiling - floor) / 1.3f);
    batch.Add("cylinder", at + Vector3{0, 0.6f, 0}, Quaternion::identity(), {r * 2.3f, 1.2f, r * 2.3f}, sand);
    batch.Add("sphere", at, Quaternion::Euler(0, d.Range(0, 360), 0), {r * 2, h * 2, r * 1.6f}, grass);
    if (d.Next() < 0.5f)
      batch.Add("sphere", at + Vector3{r * 0.3f, 0, r * 0.2f}, Quaternion::identity(), {r * 0.9f, h * 2.6f, r * 0.8f},
                rock);
    n += 3;
    n += IslandLife(batch, life, at, r, h, ceiling, d);
  }
  n += Boats(batch, f, floor, d);
  return n;
}

int City(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  const bool night = look.lampSpacing > 0 || look.ambient.r + look.ambient.g + look.ambient.b < 1.4f;
  engine::MaterialPtr walls[] = {Ground(Shade(look.ground, 1.6f)), Ground(Shade(look.ground, 2.1f)),
                                 Ground(Shade(look.slab, 0.5f))};
  // Lit windows after dark: a glowing band on each tower, in the level's accent or a warm white.
  auto windows = night ? Ground(Color{1.0f, 0.86f, 0.55f, 1}, Color{0.9f, 0.7f, 0.4f, 1}, true)
                       : Ground(Color{0.55f, 0.7f, 0.85f, 1});
  auto neon = Ground(look.accent, look.accent, true);
  const float step = 46, R = f.radius() + 380;
  int n = 0;
  for (float x = f.cx() - R; x <= f.cx() + R; x += step)
    for (float z = f.cz() - R; z <= f.cz() + R; z += step) {
      if (std::hypot(x - f.cx(), z - f.cz()) > R || d.Next() < 0.18f) continue;  // squares and the city's edge
      float w = d.Range(16, 30), depth = d.Range(16, 30);
      // Towers near the road stay well below it, so none stands in the way of the view.
      float h = d.Range(14, 70);
      if (f.Outside(x, z) < 80) h = std::min(h, f.minY - 20 - floor);
      if (h < 8) continue;
      Vector3 at{x + d.Range(-6, 6), floor + h / 2, z + d.Range(-6, 6)};
      batch.Add("box", at, Quaternion::identity(), {w, h, depth}, walls[static_cast<int>(d.Next() * 2.999f)]);
      for (float y = 6; y < h - 4; y += 9)
        batch.Add("box", {at.x, floor + y, at.z}, Quaternion::identity(), {w + 0.4f, 2.2f, depth + 0.4f}, windows);
      if (night && d.Next() < 0.35f)
        batch.Add("box", {at.x, floor + h + 0.6f, at.z}, Quaternion::identity(), {w * 0.7f, 1.2f, depth * 0.7f}, neon);
      ++n;
    }
  return n;
}

int Canyon(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  engine::MaterialPtr rocks[] = {Ground(Shade(look.ground, 1.25f)), Ground(Shade(look.ground, 1.0f)),
                                 Ground(Shade(look.ground, 0.8f))};
  const float R = f.radius();
  int n = 0;
  // Walls: tall stacked blocks in a ring round the track, rising above the road; mesas inside.
  for (int i = 0; i < 70; ++i) {
    Vector3 at = Around(d, f, R + 90, R + 260, floor);
    float w = d.Range(40, 90), h = d.Range(150, 230);
    Quaternion turn = Quaternion::Euler(0, d.Range(0, 90), 0);
    batch.Add("box", at + Vector3{0, h / 2, 0}, turn, {w, h, w * d.Range(0.6f, 1.2f)}, rocks[i % 3]);
    batch.Add("box", at + Vector3{0, h + 6, 0}, turn, {w * 0.7f, 12, w * 0.6f}, rocks[(i + 1) % 3]);
    n += 2;
  }
  for (int i = 0; i < 16; ++i) {
    Vector3 at = Around(d, f, 0, R + 60, floor);
    float w = d.Range(30, 70), h = d.Range(40, 100);
    batch.Add("box", at + Vector3{0, h / 2, 0}, Quaternion::Euler(0, d.Range(0, 90), 0), {w, h, w}, rocks[i % 3]);
    ++n;
  }
  return n;
}

int Peaks(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  // Faceted mountains of rock with snow caps, their colours in the vertices: one material for the whole range.
  auto range = Ground(Color::white());
  range->vertexColors = true;
  PeakStyle style;
  style.rock = Color::Lerp(Color{0.5f, 0.56f, 0.66f, 1}, look.ground, 0.15f);
  const Color pine{0.2f, 0.42f, 0.38f, 1};
  const float R = f.radius();
  int n = 0;
  for (int i = 0; i < 26; ++i) {
    Vector3 at = Around(d, f, R * 0.5f, R + 420, floor);
    float r = d.Range(70, 150), h = d.Range(120, 260);
    // A peak under the road stays well under it, so that no summit pokes through the track.
    if (f.Outside(at.x, at.z) < r) h = std::min(h, f.minY - 30 - floor);
    if (h < 25) continue;
    MeshData m;
    AddPeak(m, at, r, h, static_cast<uint32_t>(d.Next() * 1e6f), style);
    for (int k = 0; k < 3; ++k) {
      float a = d.Range(0, 6.2831853f), dist = r * d.Range(0.95f, 1.4f);
      AddPine(m, at + Vector3{std::cos(a) * dist, 0, std::sin(a) * dist}, d.Range(14, 24), pine);
    }
    batch.Add(m, range);
    ++n;
  }
  return n;
}

}  // namespace

int BuildTrackWorld(SceneryBatch& batch, const TrackData& data, const TrackPath& path) {
  const LookDef& look = data.look;
  if (look.world == World::None) return 0;
  Footprint f = Measure(path);
  // The haze floor, and never close under a road that runs downhill towards it.
  const float floor = std::min(look.hazeHeight, f.minY - 45);
  Dice dice(data.name);
  // The floor, wide enough that its edge is always lost in the fog.
  const float size = 2 * (f.radius() + look.fogEnd + 200);
  // Unlit: under the haze the floor's shading would not show, and it covers much of the screen.
  batch.Add(FloorGrid({f.cx(), floor, f.cz()}, size), Ground(look.ground, Color::black(), true));
  switch (look.world) {
    case World::Sea: return 1 + Sea(batch, look, f, floor, dice);
    case World::City: return 1 + City(batch, look, f, floor, dice);
    case World::Canyon: return 1 + Canyon(batch, look, f, floor, dice);
    case World::Peaks: return 1 + Peaks(batch, look, f, floor, dice);
    case World::None: break;
  }
  return 1;
}

}  // namespace game
