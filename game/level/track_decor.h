// Vaulter level files — the scenery around a track: support pillars dropping into the haze, street lamps, flags,
// arches and the props a level file places (cones, crates, ramps, towers, balloons), built from the stock meshes.
//
// Scenery has no colliders unless it stands on the road (cones, crates and ramps do; cones and crates are light
// bodies that fly when hit), so a car never snags on a flag pole beside the road.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "game/level/track_path.h"
#include "game/level/track_spec.h"

namespace game {

/// A material of one colour (optionally glowing).
engine::MaterialPtr SolidMaterial(engine::Color color, engine::Color emission = engine::Color::black(),
                                  bool unlit = false);

/// An object showing a stock mesh ("box", "cylinder", "sphere", "wedge", ...) under `parent`, in its local space.
engine::GameObject* MakePrimitive(engine::Transform& parent, const std::string& name, const std::string& mesh,
                                  engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
                                  const engine::MaterialPtr& material);

/// Pillars, lamps and flags along the whole track as the level's look asks, under `parent`.
void BuildTrackScenery(engine::Transform& parent, const TrackSpec& spec, const TrackPath& path);

/// One prop of the level file, under `parent`.
engine::GameObject* BuildProp(engine::Transform& parent, const PropSpec& prop, const TrackSpec& spec,
                              const TrackPath& path, int index);

}  // namespace game
