// Vaulter level files — what a level is made of, as read from assets/levels/<name>.json.
//
// A level is a floating ribbon of road described as a chain of segments, each one starting where the previous one
// ended, plus what stands on it (gates, pick-ups, ramps, obstacles, props), how it looks (sky, fog, light, the slab
// colour) and its rule (time limit, timed or not, survival, laps). The file is plain JSON that a person edits by hand:
//
//   { "name": "First Flight",
//     "mission": { "kind": "race", "timed": false, "time": 120,
//                  "text": { "zh": "...", "en": "..." } },                // optional mission description
//     "look": { "sky": "Sky/dawn", "slab": "#ff8a3c", "fog": { "color": "#f3c9a8", "start": 60, "end": 420 },
//               "ambient": "#8c8296", "sun": { "color": "#ffd9a8", "intensity": 1.1, "pitch": 30, "yaw": 40 } },
//     "road": { "width": 12, "rails": "none" },                           // defaults for every segment
//     "segments": [ { "type": "straight", "length": 60 },
//                   { "type": "curve", "turn": "left", "radius": 40, "angle": 90, "bank": 8 },
//                   { "type": "ramp", "length": 14, "rise": 2.5 }, { "type": "gap", "length": 14, "drop": 2 }, ... ],
//     "gates": [ { "segment": 1, "at": 1.0 }, ... ],                      // in driving order; the last is the finish
//     "pickups": [ { "kind": "health", "segment": 4, "at": 0.5, "side": 0 } ], ... }
//
// Places on the track are always written as { "segment": i, "at": t, "side": x }: segment index from 0, the fraction
// t (0 … 1) along it, and a sideways offset x in metres from the centre line (positive to the right).
//
// The keys, top level: name, mission {kind race|survival|laps|free, timed, time, laps, title {zh,en}, text {zh,en}},
// look {sky, skyTop/skyHorizon/skyBottom, fog {color,start,end}, ambient, sun {color,intensity,pitch,yaw}, slab,
// slabDepth, accent, rail, road, weather clear|rain|snow, randomRain, pillars, lamps, flags (spacings in metres),
// hazeHeight, world none|sea|city|canyon|peaks (what lies on the haze floor), ground (its colour)}, road {width,
// rails none|left|right|both}, closed (a circuit), joins (the road ends onto that earlier segment), catchDepth, segments [...], gates [place], pickups [{kind health, place}], swaps [{place, car,
// carPlace}], obstacles [{kind pendulum, place, angle, period, phase}], platforms [{place on a gap, length, width,
// move side|lift, travel, period, phase}], props [{kind arch|flag|pillar|lamp|cone|crate|
// ramp|tower|balloon|ring, place, offset, scale, yaw, color}], story {lookAhead, keys [{place, height, time}]},
// lapLine (place), race {waypointSpacing, lookAhead, topSpeed, brakeZones [{place, length, speed}]} (lap levels with
// opponents), spawns [place] (free drive). Segment keys: type straight|slope|curve|spiral|ramp|gap|beam|loop|
// landing, and by type length, rise, drop, turn, radius, angle, bank, shift, camera (ramp camera); any segment may set
// width, rails and kerbs. Comments (// and /* */) are allowed.
//
// Every key is checked when the file is read: an unknown key, a value of the wrong type or out of range, a segment
// index that does not exist, names the file and the key ("levels/level3.json: segments[4].radius: must be at least
// 6") and nothing of the level is built.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

// ---- Segments ---------------------------------------------------------------------------------------------------
enum class SegmentType {
  Straight,  // a straight piece, flat or (with "rise") a smooth slope up or down
  Slope,     // the same as a straight, but "rise" is required (negative goes down)
  Curve,     // an arc to the left or right, optionally banked and climbing
  Spiral,    // a climbing curve that may turn more than once around
  Ramp,      // a kicker: flat at its start, bending up to a steady grade that launches the car over the next gap
  Gap,       // no road: the car flies over it; the next piece starts `length` ahead and `drop` lower
  Beam,      // a narrow straight (a tightrope), 4 m wide unless given
  Loop,      // a loop-the-loop standing up over the road, coming down shifted sideways
  Landing,   // where a jump comes down: a steady downward grade (met by the falling car), then a bend out to level
};

enum class Rails { Default, None, Left, Right, Both };

struct SegmentDef {
  SegmentType type = SegmentType::Straight;
  float length = 0;       // metres along the ground (straight, slope, ramp, gap, beam)
  float rise = 0;         // metres up over the segment (negative: down); a gap's next piece starts `drop` lower
  float drop = 0;         // gap only
  bool turnRight = false; // curve, spiral, loop (the loop's sideways shift)
  float radius = 0;       // curve, spiral, loop
  float angle = 0;        // degrees turned (curve, spiral)
  float bank = 0;         // degrees the road leans into a curve at its middle
  float width = 0;        // road width in metres; 0: the road default
  float shift = 0;        // loop: how far the exit lies beside the entry; 0: road width + 4
  Rails rails = Rails::Default;
  std::optional<bool> kerbs;  // red-white kerbs at the edges; default: on curves and spirals
  bool camera = false;        // ramp: the ramp camera watches the jump
};

// ---- Places and things on the track -----------------------------------------------------------------------------
struct TrackPlace {
  int segment = 0;
  float at = 1.0f;   // fraction along the segment
  float side = 0.0f; // metres to the right of the centre line
};

struct GateDef {
  TrackPlace place;
};

enum class PickupKind { Health };
struct PickupDef {
  PickupKind kind = PickupKind::Health;
  TrackPlace place;
};

/// A car waiting beside the road; driving through its trigger hands the player that car.
struct SwapDef {
  TrackPlace place;        // where the trigger spans the road
  TrackPlace carPlace;     // where the new car stands (facing along the road)
  std::string car;         // car prefab, "Cars/Car5"
};

/// A bar hanging from a gantry over the road, swinging across it (a pendulum). Its pivot hangs `side` metres off
/// the centre line, so the far side of the road stays clear.
struct ObstacleDef {
  TrackPlace place;
  float angle = 50;       // swing amplitude in degrees
  float period = 0.5f;    // the swing is sin(time / period): one full swing takes 2π · period seconds
  float phase = 0;        // seconds added to the swing clock, so neighbours do not move in step
};

/// A deck floating in a gap, sliding across the road ("side") or rising and sinking ("lift") about its middle; the
/// car jumps onto it from the road or from another platform and off it again. Its deck is level, its top on the
/// gap's line at its middle.
enum class PlatformMove { Side, Lift };
struct PlatformDef {
  TrackPlace place;      // its middle, on a gap segment (side: an offset of the middle from the centre line)
  float length = 12;     // metres along the road
  float width = 10;      // metres across
  PlatformMove move = PlatformMove::Side;
  float travel = 2;      // metres it moves each way from its middle
  float period = 4;      // seconds for one there-and-back
  float phase = 0;       // seconds added to its clock, so neighbours do not move in step
};

enum class PropKind { Arch, Flag, Pillar, Lamp, Cone, Crate, Ramp, Tower, Balloon, Ring };
struct PropDef {
  PropKind kind = PropKind::Flag;
  TrackPlace place;
  engine::Vector3 offset;                   // extra world-space offset (metres)
  engine::Vector3 scale{1, 1, 1};
  float yaw = 0;                            // extra turn about the vertical, degrees
  std::optional<engine::Color> color;       // default: the level's accent colour
};

/// A point the story camera passes, given along the track, with its height above the road and distance aside.
struct StoryKey {
  TrackPlace place;
  float height = 20;
  float time = 0;  // seconds from the start of the flight
};

struct StoryDef {
  std::vector<StoryKey> keys;  // in time order; the camera looks ahead along the track
  float lookAhead = 40;        // metres ahead along the track the camera looks at
};

struct TextPair {
  std::string zh, en;
  bool empty() const { return zh.empty() && en.empty(); }
};

enum class MissionKind { Race, Survival, Laps, Free };

struct MissionDef {
  MissionKind kind = MissionKind::Race;
  bool timed = false;      // isTimedMission
  float time = 120;        // seconds: the limit of timed levels, the star scale of the others
  int laps = 2;            // lap levels: laps to drive (currentLevelsNumbersOfLaps)
  TextPair title;          // the level's name shown to the player
  TextPair text;           // mission description (levels with a story camera)
};

/// A stretch before a hard turn or a landing where the opponents hold a speed (their scale: m/s × 3).
struct BrakeZoneDef {
  TrackPlace place;     // where the stretch ends
  float length = 30;    // metres of road before it
  float speed = 45;
};

/// A lap level raced against the opponents of its level object: the loop they follow and where they slow down.
struct RaceDef {
  float waypointSpacing = 15;  // metres between the waypoints of the opponents' loop
  int lookAhead = 1;           // waypoints beyond the current one the opponents aim at
  float topSpeed = 0;          // the opponents' top speed before the player's rank adds to it; 0: each car's own
  std::vector<BrakeZoneDef> brakeZones;
};

struct SunDef {
  engine::Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  float pitch = 45;  // degrees below the horizon the light shines down
  float yaw = 30;    // compass direction it shines towards
};

enum class Weather { Clear, Rain, Snow };
/// The place far below a floating track: open sea with islands, a city, a canyon, snowy peaks.
enum class World { None, Sea, City, Canyon, Peaks };

struct LookDef {
  std::string sky;  // gradient picture; empty: the three colours
  engine::Color skyTop{0.36f, 0.62f, 0.96f, 1};
  engine::Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
  engine::Color skyBottom{0.55f, 0.62f, 0.70f, 1};
  engine::Color fogColor{0.78f, 0.86f, 0.95f, 1};
  float fogStart = 80, fogEnd = 450;
  engine::Color ambient{0.52f, 0.56f, 0.64f, 1};
  SunDef sun;
  engine::Color slab{1.0f, 0.55f, 0.2f, 1};     // colour of the slab under the road
  float slabDepth = 1.6f;                       // its thickness, metres
  engine::Color accent{1.0f, 0.85f, 0.2f, 1};   // pillars, flags, props
  engine::Color rail{0.95f, 0.95f, 0.97f, 1};
  engine::Color road{0.84f, 0.86f, 0.9f, 1};    // tint of the asphalt picture (already dark grey)
  Weather weather = Weather::Clear;
  /// Now and then (one load in four) a clear level turns rainy under a storm sky.
  bool randomRain = false;
  float pillarSpacing = 0;  // metres between support pillars dropping into the haze; 0: none
  float lampSpacing = 0;    // metres between street lamps along the road; 0: none
  float flagSpacing = 0;    // metres between flags on the edges; 0: none
  float hazeHeight = -140;  // where the pillars end (the haze floor)
  World world = World::None; // what lies on the haze floor
  engine::Color ground{0.2f, 0.45f, 0.7f, 1};   // the floor's colour: the sea, the streets, the canyon bed, snow
};

struct RoadDefaults {
  float width = 12;
  Rails rails = Rails::None;
};

struct TrackData {
  std::string file;  // the file it was read from, for messages
  std::string name;
  MissionDef mission;
  LookDef look;
  RoadDefaults road;
  std::vector<SegmentDef> segments;
  std::vector<GateDef> gates;
  std::vector<PickupDef> pickups;
  std::vector<SwapDef> swaps;
  std::vector<ObstacleDef> obstacles;
  std::vector<PlatformDef> platforms;
  std::vector<PropDef> props;
  std::optional<StoryDef> story;
  /// Lap levels: where the start and finish line crosses the road (the validating gate stands a little before it).
  std::optional<TrackPlace> lapLine;
  /// Lap levels with opponents.
  std::optional<RaceDef> race;
  /// Free drive: the start points of the levels are spread over these places (the car starts at a random one).
  std::vector<TrackPlace> spawns;
  /// How far below the road the catch zones start (metres); a fall is caught this far down.
  float catchDepth = 9;
  /// For loops back to the start (lap levels): the last segment should end where the first began.
  bool closed = false;
  /// The road's last segment runs onto the side of this earlier segment (free drive's road back onto its plateau);
  /// -1 when it simply ends.
  int joins = -1;
};

// ---- Reading ----------------------------------------------------------------------------------------------------
/// Reads and checks a level file (a full path). On failure returns nullopt and puts "file: key: what" in `error`.
std::optional<TrackData> LoadTrackData(const std::string& path, std::string* error);
/// Checks and reads JSON already parsed; `file` is used in messages.
std::optional<TrackData> ParseTrackData(const engine::Json& json, const std::string& file, std::string* error);
/// Reads a "look" object on its own (an environment's palette); `key` names where it sits, for messages.
std::optional<LookDef> ParseLookDef(const engine::Json& json, const std::string& file, const std::string& key,
                                    std::string* error);
/// Resource path ("levels/level3") to the full file path of a level file; empty when it leaves the asset folder.
std::string LevelFilePath(const std::string& resourcePath);

const char* SegmentTypeName(SegmentType t);

}  // namespace game
