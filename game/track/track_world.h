// Vaulter level files — the world below a floating track: the haze floor and what stands on it, so each level has
// a place (islands in the sea, a city, a canyon, snowy peaks).
//
// Everything is static scenery in the level's batch (a few big meshes, no colliders: a car that falls is caught by
// the catch zones long before the floor). It is laid out around the track's footprint from a seed of the level's
// name, so a level looks the same on every load; the fog turns it into a haze.
#pragma once

#include "game/track/track_data.h"
#include "game/track/track_decor.h"
#include "game/track/track_path.h"

namespace game {

/// Adds the level's world (look.world) to `batch`; returns the number of pieces added (0 for World::None).
int BuildTrackWorld(SceneryBatch& batch, const TrackData& data, const TrackPath& path);

}  // namespace game
