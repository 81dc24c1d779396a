#include "game/track/track_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/track/canyon_mesh.h"
#include "game/track/city_mesh.h"
#include "game/track/facet_mesh.h"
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

// The city: a grid of blocks with pavements, towers rising towards the centre and houses at the edge, parks, a
// stadium and a television tower. Near the track everything stays well below the road, so no roof stands in the way;
// far out the buildings keep fewer floors of windows, which the haze hides anyway.
int City(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  CityStyle style;
  style.night = look.lampSpacing > 0 || look.ambient.r + look.ambient.g + look.ambient.b < 1.4f;
  style.walls[3] = Shade(look.slab, 0.6f);
  style.neon = look.accent;
  if (style.night)
    for (Color& c : style.walls) c = Shade(c, 0.6f);
  auto walls = Ground(Color::white());
  walls->vertexColors = true;
  // After dark the windows glow on their own; by day they take the sun like the walls.
  auto glass = style.night ? Ground(Color::white(), Color::black(), true) : Ground(Color::white());
  glass->vertexColors = true;

  const float block = 64, street = 14, R = f.radius() + 330;
  const float ceiling = f.minY - 20 - floor;  // the most a building near the road may rise
  const Vector3 centre{f.cx(), floor, f.cz()};
  int n = 0;
  auto flush = [&](CityMeshes& m) {
    batch.Add(m.walls, walls);
    batch.Add(m.glass, glass);
    m = CityMeshes{};
    ++n;
  };
  // The landmarks stand well clear of the track, where they may rise over the road into the skyline.
  const float landmarkAngle = d.Range(0, 6.2831853f);
  const Vector3 stadium{centre.x + std::cos(landmarkAngle) * (f.radius() + 150), floor,
                        centre.z + std::sin(landmarkAngle) * (f.radius() + 150)};
  const Vector3 tower{centre.x - std::cos(landmarkAngle) * (f.radius() + 170), floor,
                      centre.z - std::sin(landmarkAngle) * (f.radius() + 170)};
  CityMeshes m;
  if (f.Outside(stadium.x, stadium.z) > 90) {
    AddStadium(m, stadium, 48, style);
    flush(m);
  }
  if (f.Outside(tower.x, tower.z) > 120) {
    AddTvTower(m, tower, std::max(ceiling + 60, 150.0f), style);
    flush(m);
  }
  for (float x = f.cx() - R; x <= f.cx() + R; x += block)
    for (float z = f.cz() - R; z <= f.cz() + R; z += block) {
      const float out = std::hypot(x - f.cx(), z - f.cz()) / R;  // 0 at the centre, 1 at the city's edge
      if (out > 1) continue;
      const Vector3 at{x, floor, z};
      if ((at - stadium).magnitude() < 90 || (at - tower).magnitude() < 40) continue;
      const float lot = block - street;
      const float roll = d.Next();
      const uint32_t seed = static_cast<uint32_t>(d.Next() * 1e6f);
      if (roll < 0.07f) {
        AddPark(m, at, lot, seed, style);
        flush(m);
        continue;
      }
      AddPavement(m, at, lot, style);
      // Near the road the roofs stay under it; far out the floors of windows thin out.
      const bool nearRoad = f.Outside(x, z) < 80 + lot * 0.6f;  // measured from the block's centre, not its corners
      const int bands = f.Outside(x, z) > 200 ? 2 : 6;
      const float cap = nearRoad ? ceiling : 1e9f;
      if (out > 0.72f && roll < 0.55f) {
        // The edge of town: four houses on the block.
        for (int k = 0; k < 4; ++k) {
          const Vector3 p{x + (k % 2 ? 1 : -1) * lot * 0.25f, floor + 0.3f, z + (k / 2 ? 1 : -1) * lot * 0.25f};
          if (cap > kHouseHeight) AddHouse(m, p, d.Range(10, 15), d.Range(9, 13), d.Next() < 0.5f ? 0.0f : 90.0f, seed + k, style);
        }
        flush(m);
        continue;
      }
      // Downtown: one, two or four towers on the block. The tallest stand just clear of the road, so the skyline
      // rises round the track, and the city grows lower towards its edge.
      const float top = 22 + 70 * std::exp(-std::max(0.0f, f.Outside(x, z) - 110) / 260.0f) * (1 - out * 0.5f);
      const int lots = roll < 0.35f ? 1 : roll < 0.7f || bands < 6 ? 2 : 4;
      for (int k = 0; k < lots; ++k) {
        float w = lot, dd = lot;
        Vector3 p{x, floor + 0.3f, z};
        if (lots == 2) {
          dd = lot * 0.5f;
          p.z += (k ? 1 : -1) * lot * 0.25f;
        } else if (lots == 4) {
          w = dd = lot * 0.5f;
          p.x += (k % 2 ? 1 : -1) * lot * 0.25f;
          p.z += (k / 2 ? 1 : -1) * lot * 0.25f;
        }
        const float h = std::min(cap, d.Range(top * 0.4f, top));
        if (h < 8) continue;
        AddTower(m, p, w * d.Range(0.7f, 0.88f), dd * d.Range(0.7f, 0.88f), h, 0, seed + 11 * k, style, bands);
      }
      flush(m);
    }
  return n;
}

// The canyon: a ring of layered cliffs round the track rising over the road, a taller ring behind it, mesas and
// hoodoos standing under the track, and a river winding across the canyon bed.
int Canyon(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  auto rock = Ground(Color::white());
  rock->vertexColors = true;
  const CanyonStyle style = CanyonStyleFor(look.ground);
  const float R = f.radius();
  const Vector3 centre{f.cx(), floor, f.cz()};
  int n = 0;
  auto add = [&](MeshData& m) {
    batch.Add(m, rock);
    m = MeshData{};
    ++n;
  };
  MeshData m;
  // The cliffs: stacks side by side so their flanks close into walls, well clear of the road.
  for (int row = 0; row < 2; ++row) {
    const int count = row ? 18 : 36;
    const float dist = R + (row ? 250 : 130);
    for (int i = 0; i < count; ++i) {
      const float a = 6.2831853f * (static_cast<float>(i) + d.Range(-0.3f, 0.3f)) / static_cast<float>(count);
      const float r = dist * 3.1416f / static_cast<float>(count) * d.Range(1.1f, 1.4f);
      const Vector3 foot{centre.x + std::cos(a) * dist, floor, centre.z + std::sin(a) * dist};
      const float tall = row ? d.Range(200, 300) : d.Range(140, 230);
      AddRockStack(m, foot, r, tall, d.Range(0.8f, 0.92f), 6, row ? 3 : 5, static_cast<uint32_t>(d.Next() * 1e6f),
                   style);
      add(m);
    }
  }
  // Mesas and hoodoos under the track keep their tops well below its lowest stretch.
  const float ceiling = f.minY - 30 - floor;
  for (int i = 0; i < 16; ++i) {
    const Vector3 at = Around(d, f, 0, R + 60, floor);
    const float tall = std::min(d.Range(40, 100), ceiling), r = d.Range(25, 50);
    if (tall < 15) continue;
    AddRockStack(m, at, r, tall, d.Range(0.75f, 0.9f), 7, 4, static_cast<uint32_t>(d.Next() * 1e6f), style);
    for (int k = 0; k < 3; ++k) {
      const float b = d.Range(0, 6.2831853f), dist = r * d.Range(1.4f, 2.0f);
      const float spire = std::min(d.Range(18, 40), ceiling);
      AddRockStack(m, at + Vector3{std::cos(b) * dist, 0, std::sin(b) * dist}, d.Range(4, 8), spire,
                   d.Range(0.5f, 0.65f), 5, 3, static_cast<uint32_t>(d.Next() * 1e6f), style);
    }
    add(m);
  }
  // The river enters on one side of the track and leaves on the other, in lazy bends, cut into stretches so that
  // far stretches can be left out of a frame.
  const float heading = d.Range(0, 6.2831853f), reach = R + 200;
  const Vector3 along{std::cos(heading), 0, std::sin(heading)}, side{-std::sin(heading), 0, std::cos(heading)};
  const float bends = d.Range(2.5f, 4.0f), swing = d.Range(50, 90);
  std::vector<Vector3> course;
  for (int i = 0; i <= 48; ++i) {
    const float t = static_cast<float>(i) / 48.0f * 2 - 1;
    course.push_back(centre + along * (t * reach) + side * (std::sin(t * bends * 3.1416f) * swing));
    if (course.size() == 9 || i == 48) {
      AddRiver(m, course, d.Range(30, 40), style);
      add(m);
      course = {course.back()};
    }
  }
  return n;
}

int Peaks(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  // Faceted ridges of rock with snow caps and wooded feet, their colours in the vertices: one material for the
  // whole range.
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
    // A peak under the road stays well under it, so that no summit pokes through the track (its ridge may reach
    // out to twice its radius).
    if (f.Outside(at.x, at.z) < r * 2) h = std::min(h, f.minY - 30 - floor);
    if (h < 25) continue;
    MeshData m;
    const Vector3 ridge = AddPeak(m, at, r, h, static_cast<uint32_t>(d.Next() * 1e6f), style);
    // A stand of pines at the foot, on the flank the ridge leaves open.
    const float a = d.Range(0, 6.2831853f);
    for (int k = 0; k < 3; ++k) {
      const float b = a + d.Range(-0.35f, 0.35f), dist = r * d.Range(1.0f, 1.35f);
      AddPine(m, at + AlongRidge(Vector3{std::cos(b) * dist, 0, std::sin(b) * dist}, ridge), d.Range(14, 24), pine);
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
