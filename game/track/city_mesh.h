// Vaulter level files — the city below a floating track: towers with floors of windows, houses with hipped roofs,
// parks, a stadium and a television tower, their colours in the vertices.
//
// Each building goes into two meshes: its walls and roofs (lit per vertex), and its window bands (lit per vertex by
// day, glowing after dark), so a night city lights up without a texture. Far from the road the buildings keep their
// shape and colours but fewer window bands, which the haze hides anyway.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "game/track/track_mesh.h"

namespace game {

struct CityStyle {
  /// Wall colours a building picks from.
  engine::Color walls[4] = {{0.86f, 0.82f, 0.74f, 1}, {0.72f, 0.76f, 0.82f, 1}, {0.9f, 0.66f, 0.5f, 1},
                            {0.6f, 0.64f, 0.7f, 1}};
  engine::Color roof{0.42f, 0.44f, 0.48f, 1};
  engine::Color tiles{0.72f, 0.32f, 0.24f, 1};  // houses' roofs
  engine::Color glass{0.42f, 0.58f, 0.74f, 1};  // windows by day
  engine::Color lit{1.0f, 0.9f, 0.62f, 1};      // windows at night
  engine::Color dark{0.1f, 0.12f, 0.18f, 1};    // an unlit floor at night
  engine::Color grass{0.34f, 0.62f, 0.32f, 1};
  engine::Color pavement{0.7f, 0.7f, 0.72f, 1};
  engine::Color neon{1.0f, 0.3f, 0.6f, 1};      // rooftop signs at night
  bool night = false;
};

/// Where the pieces of a building go.
struct CityMeshes {
  MeshData walls;  // walls, roofs, pavements, parks
  MeshData glass;  // window bands
};

/// A tower on `foot` (the centre of its ground floor), `w` by `d` and `tall`, turned `yaw` degrees: a lobby, floors
/// of windows, a parapet and a roof with plant on it; the tallest step back and end in a spire. `bands` caps the
/// floors of windows drawn.
void AddTower(CityMeshes& out, engine::Vector3 foot, float w, float d, float tall, float yaw, uint32_t seed,
              const CityStyle& style, int bands = 8);

/// A house: two floors under a hipped roof of tiles, at most kHouseHeight tall.
constexpr float kHouseHeight = 12.0f;
void AddHouse(CityMeshes& out, engine::Vector3 foot, float w, float d, float yaw, uint32_t seed,
              const CityStyle& style);

/// A park: grass over the block and a few round trees.
void AddPark(CityMeshes& out, engine::Vector3 centre, float size, uint32_t seed, const CityStyle& style);

/// A pavement slab over a city block.
void AddPavement(CityMeshes& out, engine::Vector3 centre, float size, const CityStyle& style);

/// A stadium: an oval bowl of stands round a green pitch.
void AddStadium(CityMeshes& out, engine::Vector3 centre, float radius, const CityStyle& style);

/// A television tower: a tapering shaft, a pod with a band of windows, and an antenna, `tall` high.
void AddTvTower(CityMeshes& out, engine::Vector3 foot, float tall, const CityStyle& style);

}  // namespace game
