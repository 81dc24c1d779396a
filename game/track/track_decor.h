// Vaulter level files — the scenery around a track: support pillars dropping into the haze, street lamps, flags,
// arches and the props a level file places (cones, crates, ramps, towers, balloons), built from the stock meshes.
//
// Scenery that never moves is gathered into a few big meshes — one per colour and stretch of track — rather than
// hundreds of small objects, so a level with lamps every 20 m costs the frame loop and the renderer next to nothing.
// It has no colliders, so a car never snags on a flag pole beside the road. Props that stand on the road (cones,
// crates, kickers) are objects of their own with colliders; cones and crates are light bodies that fly when hit.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "game/track/track_data.h"
#include "game/track/track_mesh.h"
#include "game/track/track_path.h"

namespace game {

/// A material of one colour (optionally glowing).
engine::MaterialPtr SolidMaterial(engine::Color color, engine::Color emission = engine::Color::black(),
                                  bool unlit = false);

/// An object showing a stock mesh ("box", "cylinder", "sphere", "wedge", ...) under `parent`, in its local space.
engine::GameObject* MakePrimitive(engine::Transform& parent, const std::string& name, const std::string& mesh,
                                  engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
                                  const engine::MaterialPtr& material);

/// Static scenery gathered into one mesh per material and stretch of track.
class SceneryBatch {
 public:
  /// Stretches are squares of `chunkSize` metres on the ground, so far-away scenery can be culled.
  explicit SceneryBatch(float chunkSize = 160.0f) : chunk_(chunkSize) {}

  /// A stock mesh placed by `toTrack` (track space), drawn with `material`'s colour, emission and shading.
  void Add(const std::string& primitive, const engine::Matrix4x4& toTrack, const engine::MaterialPtr& material);
  void Add(const std::string& primitive, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale,
           const engine::MaterialPtr& material);
  /// A mesh of its own (track space, vertex colours kept), in the stretch of its first vertex.
  void Add(const MeshData& mesh, const engine::MaterialPtr& material);

  /// Makes the objects under `parent` (one per material and stretch); returns how many it made.
  int Build(engine::Transform& parent);
  /// Stock meshes added so far.
  int pieces() const { return pieces_; }

 private:
  // Materials that look the same share a mesh: colour, emission and shading decide.
  using Look = std::tuple<float, float, float, float, float, float, float, bool, bool, bool>;
  struct Part {
    engine::MaterialPtr material;
    MeshData data;
  };
  Part& PartFor(engine::Vector3 centre, const engine::MaterialPtr& material);
  std::map<std::tuple<Look, int, int>, Part> parts_;
  float chunk_;
  int pieces_ = 0;
};

/// Pillars, lamps and flags along the whole track as the level's look asks.
void BuildTrackScenery(SceneryBatch& batch, const TrackData& data, const TrackPath& path);

/// One prop of the level file: into the batch when it is scenery, else as an object under `parent` (returned).
engine::GameObject* BuildProp(engine::Transform& parent, SceneryBatch& batch, const PropDef& prop,
                              const TrackData& data, const TrackPath& path, int index);

}  // namespace game
