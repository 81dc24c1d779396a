#include "game/track/track_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

struct Footprint {
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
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
  }
  if (f.minX > f.maxX) f = {-100, 100, -100, 100};
  return f;
}

// A point on a ring around the footprint's centre.
Vector3 Around(Dice& d, const Footprint& f, float inner, float outer, float y) {
  float a = d.Range(0, 6.2831853f), r = d.Range(inner, outer);
  return {f.cx() + std::cos(a) * r, y, f.cz() + std::sin(a) * r};
}

int Sea(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  auto sand = SolidMaterial(Color{0.93f, 0.84f, 0.62f, 1});
  auto grass = SolidMaterial(Color{0.36f, 0.7f, 0.34f, 1});
  auto rock = SolidMaterial(Shade(look.accent, 0.55f));
  const float R = f.radius();
  int n = 0;
  for (int i = 0; i < 22; ++i) {
    Vector3 at = Around(d, f, R * 0.2f, R + 420, floor);
    float r = d.Range(22, 70), h = r * d.Range(0.35f, 0.8f);
    batch.Add("cylinder", at + Vector3{0, 0.6f, 0}, Quaternion::identity(), {r * 2.3f, 1.2f, r * 2.3f}, sand);
    batch.Add("sphere", at, Quaternion::Euler(0, d.Range(0, 360), 0), {r * 2, h * 2, r * 1.6f}, grass);
    if (d.Next() < 0.5f)
      batch.Add("sphere", at + Vector3{r * 0.3f, 0, r * 0.2f}, Quaternion::identity(), {r * 0.9f, h * 2.6f, r * 0.8f},
                rock);
    n += 3;
  }
  return n;
}

int City(SceneryBatch& batch, const LookDef& look, const Footprint& f, float floor, Dice& d) {
  const bool night = look.lampSpacing > 0 || look.ambient.r + look.ambient.g + look.ambient.b < 1.4f;
  engine::MaterialPtr walls[] = {SolidMaterial(Shade(look.ground, 1.6f)), SolidMaterial(Shade(look.ground, 2.1f)),
                                 SolidMaterial(Shade(look.slab, 0.5f))};
  // Lit windows after dark: a glowing band on each tower, in the level's accent or a warm white.
  auto windows = night ? SolidMaterial(Color{1.0f, 0.86f, 0.55f, 1}, Color{0.9f, 0.7f, 0.4f, 1}, true)
                       : SolidMaterial(Color{0.55f, 0.7f, 0.85f, 1});
  auto neon = SolidMaterial(look.accent, look.accent, true);
  const float step = 46, R = f.radius() + 380;
  int n = 0;
  for (float x = f.cx() - R; x <= f.cx() + R; x += step)
    for (float z = f.cz() - R; z <= f.cz() + R; z += step) {
      if (std::hypot(x - f.cx(), z - f.cz()) > R || d.Next() < 0.18f) continue;  // squares and the city's edge
      float w = d.Range(16, 30), depth = d.Range(16, 30);
      float h = d.Range(14, 70) * (f.Outside(x, z) < 60 ? 1.0f : 0.7f);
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
  engine::MaterialPtr rocks[] = {SolidMaterial(Shade(look.ground, 1.25f)), SolidMaterial(Shade(look.ground, 1.0f)),
                                 SolidMaterial(Shade(look.ground, 0.8f))};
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
  auto rock = SolidMaterial(Color{0.55f, 0.6f, 0.7f, 1});
  auto snow = SolidMaterial(Color{0.97f, 0.98f, 1.0f, 1});
  auto pine = SolidMaterial(Color{0.2f, 0.42f, 0.38f, 1});
  (void)look;
  const float R = f.radius();
  int n = 0;
  for (int i = 0; i < 26; ++i) {
    Vector3 at = Around(d, f, R * 0.3f, R + 380, floor);
    float r = d.Range(60, 130), h = d.Range(140, 260) * (f.Outside(at.x, at.z) < 40 ? 0.6f : 1.0f);
    Quaternion turn = Quaternion::Euler(0, d.Range(0, 360), 0);
    batch.Add("sphere", at, turn, {r * 2, h * 2, r * 1.7f}, rock);
    batch.Add("sphere", at + Vector3{0, h * 0.72f, 0}, turn, {r * 0.95f, h * 0.62f, r * 0.8f}, snow);
    for (int k = 0; k < 5; ++k) {
      Vector3 p = at + Vector3{d.Range(-1.3f, 1.3f) * r, 0, d.Range(-1.3f, 1.3f) * r};
      batch.Add("capsule", p + Vector3{0, 9, 0}, Quaternion::identity(), {7, 9, 7}, pine);
    }
    n += 7;
  }
  return n;
}

}  // namespace

int BuildTrackWorld(SceneryBatch& batch, const TrackData& data, const TrackPath& path) {
  const LookDef& look = data.look;
  if (look.world == World::None) return 0;
  Footprint f = Measure(path);
  const float floor = look.hazeHeight;
  Dice dice(data.name);
  // The floor, wide enough that its edge is always lost in the fog.
  const float size = 2 * (f.radius() + look.fogEnd + 200);
  batch.Add("box", {f.cx(), floor - 0.5f, f.cz()}, Quaternion::identity(), {size, 1, size}, SolidMaterial(look.ground));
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
