// Vaulter level files — the centre line of a track: where each segment starts and ends, and the road frame at any
// point along it.
//
// A segment starts from the end pose of the one before it (position and heading; the road is level across and along
// at every joint, so pieces always fit). Within a segment the road may climb, lean into a curve or stand up in a loop;
// Frame() gives the full frame there: the centre of the road surface, the driving direction, the surface normal and
// the road's width. Headings are compass degrees: 0 drives towards +Z, 90 towards +X (a right turn adds to it).
//
// The track's own origin is its start: the first segment begins at `start` (the level object's local origin unless
// the builder says otherwise), heading 0.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "game/track/track_data.h"

namespace game {

/// Where a segment begins or ends: the centre of the road surface and the driving heading (the road is level there).
struct TrackPose {
  engine::Vector3 position;
  float heading = 0;  // degrees
  /// Unit driving direction on the ground.
  engine::Vector3 forward() const;
  /// Unit direction to the right of the driving direction.
  engine::Vector3 right() const;
};

/// The road at one point: centre of the surface, unit tangent, unit surface normal, unit right, and the width.
struct RoadFrame {
  engine::Vector3 position;
  engine::Vector3 forward{0, 0, 1};
  engine::Vector3 up{0, 1, 0};
  engine::Vector3 right{1, 0, 0};
  float width = 12;
  float heading = 0;      // compass heading of the ground direction, degrees
  float distance = 0;     // metres along the track from its start (gaps counted)
  bool air = false;       // over a gap: no road here
  /// A point of the road surface `side` metres to the right of the centre and `lift` metres above it.
  engine::Vector3 At(float side, float lift = 0) const { return position + right * side + up * lift; }
  /// Rotation whose forward is the driving direction and up the surface normal.
  engine::Quaternion rotation() const;
};

/// One segment placed in the world: its data, start and end poses, and its length along the road.
struct PlacedSegment {
  SegmentDef def;
  TrackPose start, end;
  float width = 12;        // resolved road width
  Rails rails = Rails::None;
  bool kerbs = false;
  float startDistance = 0; // metres along the track where it begins
  float length = 0;        // metres along the road (3D), or across the gap
  float lowest = 0, highest = 0;  // height range of the road surface
  /// Road frame at fraction t (0 … 1) of the segment.
  RoadFrame Frame(float t) const;
  /// How many pieces the road mesh and the collider use for this segment (smooth enough to drive and to look at).
  int Pieces() const;
};

/// The whole centre line of a level.
class TrackPath {
 public:
  TrackPath() = default;
  /// Lays the segments of `data` out one after the other from `start`.
  explicit TrackPath(const TrackData& data, TrackPose start = {});

  const std::vector<PlacedSegment>& segments() const { return segments_; }
  /// Frame at a place given on the track (segment, fraction, sideways offset applied to the position).
  RoadFrame FrameAt(const TrackPlace& place) const;
  /// Frame at a distance along the track (clamped to its ends).
  RoadFrame FrameAtDistance(float distance) const;
  /// Pose after the last segment.
  TrackPose end() const { return segments_.empty() ? TrackPose{} : segments_.back().end; }
  float length() const { return length_; }
  /// Distance along the track of the point of the centre line nearest `p` (searched over the samples).
  float NearestDistance(engine::Vector3 p) const;
  /// Evenly spaced frames (every `step` metres or closer), gaps included and marked, for the driver and the tests.
  std::vector<RoadFrame> Sample(float step) const;

 private:
  std::vector<PlacedSegment> segments_;
  std::vector<RoadFrame> coarse_;  // a frame every few metres, for nearest-point searches
  float length_ = 0;
};

/// How much of a ramp bends up before its steady grade (the lip's grade is rise / length × 2 / (2 − kRampBend)).
inline constexpr double kRampBend = 0.8;
/// How much of a landing keeps its steady downward grade (drop / length × 2 / (1 + kLandingSteady)) before it bends
/// out to level.
inline constexpr double kLandingSteady = 0.35;
inline float LandingGrade(const SegmentDef& landing) {
  return static_cast<float>(landing.drop / landing.length * 2.0 / (1.0 + kLandingSteady));
}
/// The grade a ramp leaves its lip at.
inline float RampLipGrade(const SegmentDef& ramp) {
  return static_cast<float>(ramp.rise / ramp.length * 2.0 / (2.0 - kRampBend));
}

/// The speed (km/h) to leave the lip of the ramp of segment `segment` at, so that the car flies over the gap that
/// follows and comes down a little way onto the landing (or, onto flat road, with a car's length to spare); 0 when
/// that segment is not a ramp before a gap.
float JumpSpeedKmh(const TrackPath& path, int segment);

/// End pose of one segment laid from `start` (the table the tests check).
TrackPose SegmentEnd(const TrackPose& start, const SegmentDef& data, float roadWidth);

}  // namespace game
