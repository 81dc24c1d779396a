/*
 * Turns a hand-written level file into a checked TrackData, or into one message that names the
 * file and the key at fault. LoadTrackData reads and parses the text, ParseTrackData catches
 * failures, and Read walks the JSON through Node, whose getters check type and range and remember
 * which keys were asked for. The first problem throws a FileError, which drops the half-built
 * record. The order inside Read matters: segments come before whatever stands on them, because
 * ReadPlace checks indices against data.segments and TrackPath is built from the data read so far.
 * ParseLookDef takes the same route for a look object alone.
 */
#include "game/track/track_data.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <stdexcept>

#include "engine/core/file_util.h"
#include "engine/core/json_input.h"
#include "engine/core/prefab.h"
#include "game/track/track_path.h"

namespace game {

using engine::Color;
using engine::Json;

namespace {

// What one level may hold. The shipped levels use a small part of it; a file beyond it would only eat the memory.
constexpr size_t kMaxSegments = 200, kMaxGates = 100, kMaxPickups = 100, kMaxSwaps = 20, kMaxObstacles = 100,
                 kMaxPlatforms = 50, kMaxProps = 500, kMaxSpawns = 50, kMaxStoryKeys = 50, kMaxBrakeZones = 64;
constexpr float kMaxTrackLength = 20000;  // metres along the road
constexpr float kMinSpacing = 5;          // metres between pillars, lamps or flags
// 1048576 bytes. The same limit goes to the file read and to the JSON parser.
constexpr size_t kMaxFileBytes = 1 << 20;

// Carries the finished message from Node::Fail up to the two Parse functions. They catch this type
// alone, so an exception of another kind passes through them to the caller.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The results are worded to follow "got " in a message. The last line takes whatever the tests
// above did not match.
std::string TypeOf(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true/false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}

// One JSON object of the file, read key by key. Every key the object holds must be taken by one of the getters,
// so a misspelt key is an error instead of a silently ignored setting.
class Node {
 public:
  // Keeps a reference to the JSON, not a copy, so the parsed document must outlive the node and
  // the nodes made from it. The file name and path are already initialised when the body runs, so
  // Fail can use them here.
  Node(const Json& j, std::string file, std::string path) : j_(j), file_(std::move(file)), path_(std::move(path)) {
    if (!j_.is_object()) Fail("", "expected an object, got " + TypeOf(j_));
  }

  // Joins path and key with a dot: path "look" and key "sky" give "file: look.sky: what". With an
  // empty key the node itself is named. The root has an empty path, so callers can pass it a whole
  // path such as "segments[0].type". Being noreturn, it may end a getter that has to return a
  // value.
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    std::string where = path_;
    if (!key.empty()) where += (where.empty() ? "" : ".") + key;
    throw FileError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // Does not mark the key as seen. A key tested here must still be read by a getter, or Done
  // reports it as unknown.
  bool Has(const std::string& key) const { return j_.contains(key); }

  // The typed getters all pass through here, which is what makes Done work. An absent key gives
  // nullptr, while a key written as null gives a real pointer and so fails the type check instead
  // of taking the default.
  const Json* Raw(const std::string& key) {
    seen_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  // The range applies to values from the file, not to `def`. Callers use this to pass a default
  // that the file cannot write, such as width 0 with a minimum of 2.5, and later read it as "not
  // given".
  float Number(const std::string& key, float def, float lo = -1e6f, float hi = 1e6f) {
    const Json* v = Raw(key);
    if (!v) return def;
    if (!v->is_number()) Fail(key, "expected a number, got " + TypeOf(*v));
    double d = v->get<double>();
    if (!std::isfinite(d)) Fail(key, "must be a finite number");
    // Both limits are tested on the double, before it is narrowed. A value like 1e300 is refused
    // here instead of overflowing the float.
    if (d < lo) Fail(key, "must be at least " + Short(lo));
    if (d > hi) Fail(key, "must be at most " + Short(hi));
    return static_cast<float>(d);
  }
  float RequiredNumber(const std::string& key, float lo = -1e6f, float hi = 1e6f) {
    // Must come first, because Number would quietly return its default of 0 for an absent key.
    if (!Has(key)) Fail(key, "is required");
    return Number(key, 0, lo, hi);
  }
  int Int(const std::string& key, int def, int lo, int hi) {
    const Json* v = Raw(key);
    if (!v) return def;
    if (!v->is_number_integer()) Fail(key, "expected a whole number, got " + TypeOf(*v));
    // Large unsigned values are caught before the signed conversion below: 18446744073709551615
    // would turn into -1 there and be reported as too small. The cast of `hi` needs an upper limit
    // that is not negative.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(hi))
      Fail(key, "must be at most " + std::to_string(hi));
    long long n = v->get<long long>();
    if (n < lo) Fail(key, "must be at least " + std::to_string(lo));
    if (n > hi) Fail(key, "must be at most " + std::to_string(hi));
    return static_cast<int>(n);
  }
  bool Bool(const std::string& key, bool def) {
    const Json* v = Raw(key);
    if (!v) return def;
    if (!v->is_boolean()) Fail(key, "expected true/false, got " + TypeOf(*v));
    return v->get<bool>();
  }
  // Keeps "not given" apart from false, so that a default can still be chosen later.
  std::optional<bool> OptBool(const std::string& key) {
    if (!Has(key)) {
      Raw(key);
      return std::nullopt;
    }
    return Bool(key, false);
  }
  // With an empty `def`, an absent key and an empty string look the same to the caller. The "is
  // required" checks on name and car rely on this and refuse both.
  std::string String(const std::string& key, const std::string& def) {
    const Json* v = Raw(key);
    if (!v) return def;
    if (!v->is_string()) Fail(key, "expected a string, got " + TypeOf(*v));
    return v->get<std::string>();
  }
  /// One of the listed words; returns its index.
  int Choice(const std::string& key, std::initializer_list<const char*> words, int def) {
    // Callers cast the index straight to an enum, so the words must stand in the order of its
    // enumerators. A `def` of -1 marks an absent key; a present but unlisted word never returns,
    // it fails below.
    const Json* v = Raw(key);
    if (!v) return def;
    std::string list;
    int i = 0;
    for (const char* w : words) {
      if (v->is_string() && v->get<std::string>() == w) return i;
      list += (i ? ", " : "") + std::string("\"") + w + "\"";
      ++i;
    }
    Fail(key, "expected one of " + list + ", got " + (v->is_string() ? engine::Excerpt(*v, 40) : TypeOf(*v)));
  }
  Color ColorValue(const std::string& key, Color def) {
    const Json* v = Raw(key);
    if (!v) return def;
    return ParseColor(*v, key);
  }
  engine::Vector3 Vec3(const std::string& key, engine::Vector3 def, float lo, float hi) {
    const Json* v = Raw(key);
    if (!v) return def;
    if (!v->is_array() || v->size() != 3) Fail(key, "expected an array of 3 numbers, got " + TypeOf(*v));
    for (auto& e : *v) {
      if (!e.is_number()) Fail(key, "expected an array of 3 numbers");
      if (e.get<double>() < lo || e.get<double>() > hi)
        Fail(key, "each number must lie between " + Short(lo) + " and " + Short(hi));
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
  }
  // The child has its own set of seen keys. Marking the key here covers only the child's name in
  // the parent, so the caller must also call Done on the child to have its contents checked.
  std::optional<Node> Child(const std::string& key) {
    const Json* v = Raw(key);
    if (!v) return std::nullopt;
    return Node(*v, file_, Join(key));
  }
  /// The elements of an array of objects.
  std::vector<Node> Array(const std::string& key, size_t most, bool required = false) {
    const Json* v = Raw(key);
    std::vector<Node> out;
    if (!v) {
      if (required) Fail(key, "is required");
      return out;
    }
    if (!v->is_array()) Fail(key, "expected an array, got " + TypeOf(*v));
    // The count is checked before a node is built for any element, so an oversized array costs no
    // more than its parsed JSON.
    if (v->size() > most)
      Fail(key, "has " + std::to_string(v->size()) + " entries, at most " + std::to_string(most) + " are allowed");
    for (size_t i = 0; i < v->size(); ++i) out.emplace_back((*v)[i], file_, Join(key) + "[" + std::to_string(i) + "]");
    return out;
  }
  /// Fails on the first key that no getter asked for.
  void Done() const {
    // Must run after the last getter of the node, since a key read later would still count as
    // unknown. Optional keys have to be asked for on every path that allows them.
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key())) Fail(engine::Excerpt(it.key(), 40), "unknown key");
  }
  const std::string& path() const { return path_; }

 private:
  std::string Join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  // %g drops trailing zeros, so a limit of 6 reads "6" and 0.2f reads "0.2" in messages.
  static std::string Short(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", f);
    return buf;
  }
  Color ParseColor(const Json& v, const std::string& key) const {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      // Seven characters are # and six digits, nine add two digits for alpha. The loop stops at
      // the first character that is not a hex digit, and FromHex sees only strings that passed.
      bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
      for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
      if (!ok) Fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + engine::Excerpt(v, 40));
      return Color::FromHex(s.c_str());
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      // Starts at full opacity, so an array of three components gives alpha 1.
      float c[4] = {1, 1, 1, 1};
      for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) Fail(key, "expected colour components as numbers");
        c[i] = v[i].get<float>();
        if (c[i] < 0 || c[i] > 1) Fail(key, "colour components must lie between 0 and 1");
      }
      return {c[0], c[1], c[2], c[3]};
    }
    Fail(key, "expected a colour \"#rrggbb\" or [r, g, b], got " + TypeOf(v));
  }

  const Json& j_;
  std::string file_;
  std::string path_;
  std::set<std::string> seen_;
};

// An absent key gives an empty pair, which is allowed. Once the object is there, both languages
// must be filled, so a pair is either complete or empty.
TextPair ReadText(Node& n, const std::string& key) {
  TextPair t;
  if (auto c = n.Child(key)) {
    t.zh = c->String("zh", "");
    t.en = c->String("en", "");
    if (t.zh.empty() || t.en.empty()) c->Fail(t.zh.empty() ? "zh" : "en", "both languages are required");
    c->Done();
  }
  return t;
}

Rails ReadRails(Node& n, Rails def) {
  int r = n.Choice("rails", {"none", "left", "right", "both"}, -1);
  if (r < 0) return def;
  // The list leaves out Rails::Default, which has index 0 in the enum, hence the + 1: "right" is
  // word 2 and becomes 3, Rails::Right. The file therefore cannot write the default by name;
  // leaving the key out yields `def`.
  return static_cast<Rails>(r + 1);
}

// Needs data.segments to be complete, as the index is checked against its size; callers may then
// index the segments without a test of their own. `defaultAt` differs by use: gates default to the
// segment's end, story keys to its start, the others to its middle.
TrackPlace ReadPlace(Node& n, const TrackData& data, float defaultAt = 1.0f) {
  TrackPlace p;
  // -1 lies outside the range the file may use, so below zero can only mean that the key is
  // absent.
  p.segment = n.Int("segment", -1, 0, 100000);
  if (p.segment < 0) n.Fail("segment", "is required");
  if (p.segment >= static_cast<int>(data.segments.size()))
    n.Fail("segment", "there is no segment " + std::to_string(p.segment) + " (the level has " +
                          std::to_string(data.segments.size()) + ")");
  p.at = n.Number("at", defaultAt, 0, 1);
  p.side = n.Number("side", 0, -100, 100);
  return p;
}

SegmentDef ReadSegment(Node& n) {
  SegmentDef s;
  int type = n.Choice("type", {"straight", "slope", "curve", "spiral", "ramp", "gap", "beam", "loop", "landing"}, -1);
  if (type < 0) n.Fail("type", "is required");
  // The word list above must keep the order of SegmentType. A new type needs its word, its
  // enumerator and a case in the switch below.
  s.type = static_cast<SegmentType>(type);
  s.width = n.Number("width", 0, 2.5f, 200);
  s.rails = ReadRails(n, Rails::Default);
  s.kerbs = n.OptBool("kerbs");
  // Each case asks only for the keys that its type uses. Done at the end then refuses the rest, so
  // a "radius" on a straight is an unknown key and not a setting without effect.
  switch (s.type) {
    case SegmentType::Straight:
      s.length = n.RequiredNumber("length", 1, 2000);
      s.rise = n.Number("rise", 0, -200, 200);
      break;
    case SegmentType::Slope:
      s.length = n.RequiredNumber("length", 1, 2000);
      s.rise = n.RequiredNumber("rise", -200, 200);
      break;
    case SegmentType::Beam:
      s.length = n.RequiredNumber("length", 1, 2000);
      s.rise = n.Number("rise", 0, -200, 200);
      // A width of 0 here means the key was absent, since the file's minimum is 2.5. Filling in 4
      // keeps the beam from taking the road's default width.
      if (s.width == 0) s.width = 4;
      break;
    case SegmentType::Curve:
    case SegmentType::Spiral:
      s.turnRight = n.Choice("turn", {"left", "right"}, -1) == 1;
      // Choice gives -1 for an absent turn, which the line above reads as left. This check stops
      // that from becoming a silent default; a loop, in contrast, falls back to right.
      if (!n.Has("turn")) n.Fail("turn", "is required (\"left\" or \"right\")");
      s.radius = n.RequiredNumber("radius", 6, 2000);
      // A spiral makes one full turn unless told otherwise and may reach 1800 degrees, five turns.
      // A curve has to name its angle and ends at 360.
      s.angle = s.type == SegmentType::Spiral ? n.Number("angle", 360, 1, 1800) : n.RequiredNumber("angle", 1, 360);
      s.rise = s.type == SegmentType::Spiral ? n.RequiredNumber("rise", -400, 400) : n.Number("rise", 0, -200, 200);
      s.bank = n.Number("bank", 0, -45, 45);
      break;
    case SegmentType::Ramp:
      s.length = n.RequiredNumber("length", 2, 200);
      s.rise = n.RequiredNumber("rise", 0.2f, 40);
      s.camera = n.Bool("camera", false);
      break;
    case SegmentType::Gap:
      s.length = n.RequiredNumber("length", 1, 200);
      s.drop = n.Number("drop", 0, -40, 80);
      break;
    case SegmentType::Landing:
      s.length = n.RequiredNumber("length", 4, 200);
      s.drop = n.RequiredNumber("drop", 0.2f, 40);
      break;
    case SegmentType::Loop:
      s.radius = n.RequiredNumber("radius", 5, 100);
      s.turnRight = n.Choice("turn", {"left", "right"}, 1) == 1;
      s.shift = n.Number("shift", 0, 0, 100);
      break;
  }
  n.Done();
  return s;
}

// Decorations stand every `spacing` metres along the whole road: a tiny spacing would mean millions of them.
float Spacing(Node& n, const std::string& key) {
  float spacing = n.Number(key, 0, 0, 2000);
  // 0 passes as "none", 3 is refused, 5 and more pass. At the smallest spacing, a road of the
  // greatest length, 20000 m, has 4000 intervals.
  if (spacing > 0 && spacing < kMinSpacing)
    n.Fail(key, "must be 0 (none) or at least " + std::to_string(static_cast<int>(kMinSpacing)) + " metres");
  return spacing;
}

// Moving platforms float in gaps, each within its own gap and clear of the others there.
void ReadPlatforms(Node& root, TrackData& data) {
  // Built once for all platforms; the segments must be final by now. The lookup below relies on
  // the path holding its placed segments in the order of data.segments.
  const TrackPath path(data);
  for (Node& p : root.Array("platforms", kMaxPlatforms)) {
    PlatformDef pl;
    pl.place = ReadPlace(p, data, 0.5f);
    const PlacedSegment& gap = path.segments()[static_cast<size_t>(pl.place.segment)];
    if (gap.def.type != SegmentType::Gap)
      p.Fail("segment", "a platform floats in a gap; segment " + std::to_string(pl.place.segment) + " is a " +
                            SegmentTypeName(gap.def.type));
    pl.length = p.Number("length", pl.length, 2, 60);
    pl.width = p.Number("width", pl.width, 3, 40);
    pl.move = static_cast<PlatformMove>(p.Choice("move", {"side", "lift"}, 0));
    pl.travel = p.Number("travel", pl.travel, 0, 20);
    pl.period = p.Number("period", pl.period, 0.5f, 60);
    pl.phase = p.Number("phase", 0, -1000, 1000);
    // Both in metres from the start of the gap. In a 14 m gap at 0.5 the middle is 7; a 12 m deck
    // has half 6 and spans 1 to 13, which fits, while a 16 m deck would start at -1 and fails.
    const float middle = pl.place.at * gap.def.length, half = pl.length * 0.5f;
    if (middle - half < 0 || middle + half > gap.def.length) {
      char buf[160];
      std::snprintf(buf, sizeof buf,
                    "the platform (%.1f m long, its middle %.1f m into the gap) does not fit in the %.1f m gap",
                    pl.length, middle, gap.def.length);
      p.Fail("length", buf);
    }
    for (size_t k = 0; k < data.platforms.size(); ++k) {
      const PlatformDef& other = data.platforms[k];
      if (other.place.segment != pl.place.segment) continue;
      const float otherMiddle = other.place.at * gap.def.length;
      // Two decks overlap when their middles are closer than the sum of their half lengths; decks
      // that just touch pass. Only the distance along the road counts, so two decks side by side
      // at the same place are refused as well.
      if (std::fabs(otherMiddle - middle) < half + other.length * 0.5f)
        p.Fail("at", "overlaps platforms[" + std::to_string(k) + "] in the same gap");
    }
    p.Done();
    data.platforms.push_back(pl);
  }
}

// Keys that are absent keep the value already in `look`, for most settings the defaults of
// LookDef.
void ReadLook(Node& n, LookDef& look) {
  look.sky = n.String("sky", "");
  if (!look.sky.empty() && !engine::Resources::Exists(look.sky, ".png"))
    n.Fail("sky", "no picture \"" + look.sky + ".png\" in the assets");
  look.skyTop = n.ColorValue("skyTop", look.skyTop);
  look.skyHorizon = n.ColorValue("skyHorizon", look.skyHorizon);
  look.skyBottom = n.ColorValue("skyBottom", look.skyBottom);
  if (auto fog = n.Child("fog")) {
    look.fogColor = fog->ColorValue("color", look.fogColor);
    look.fogStart = fog->Number("start", look.fogStart, 0, 5000);
    look.fogEnd = fog->Number("end", look.fogEnd, 1, 10000);
    // Compares the final values, defaults included. A file that gives only "start": 500 fails,
    // because the end stays at 450.
    if (look.fogEnd <= look.fogStart) fog->Fail("end", "must lie beyond \"start\"");
    fog->Done();
  }
  look.ambient = n.ColorValue("ambient", look.ambient);
  if (auto sun = n.Child("sun")) {
    look.sun.color = sun->ColorValue("color", look.sun.color);
    look.sun.intensity = sun->Number("intensity", look.sun.intensity, 0, 8);
    look.sun.pitch = sun->Number("pitch", look.sun.pitch, 1, 90);
    look.sun.yaw = sun->Number("yaw", look.sun.yaw, -360, 360);
    sun->Done();
  }
  look.slab = n.ColorValue("slab", look.slab);
  look.slabDepth = n.Number("slabDepth", look.slabDepth, 0.2f, 20);
  look.accent = n.ColorValue("accent", look.accent);
  look.rail = n.ColorValue("rail", look.rail);
  look.road = n.ColorValue("road", look.road);
  look.weather = static_cast<Weather>(n.Choice("weather", {"clear", "rain", "snow"}, 0));
  look.randomRain = n.Bool("randomRain", false);
  // Tested after the weather is read, since it depends on it.
  if (look.randomRain && look.weather != Weather::Clear) n.Fail("randomRain", "only a clear level can turn rainy");
  look.pillarSpacing = Spacing(n, "pillars");
  look.lampSpacing = Spacing(n, "lamps");
  look.flagSpacing = Spacing(n, "flags");
  look.hazeHeight = n.Number("hazeHeight", look.hazeHeight, -2000, 0);
  look.world = static_cast<World>(n.Choice("world", {"none", "sea", "city", "canyon", "peaks"}, 0));
  look.ground = n.ColorValue("ground", look.ground);
  n.Done();
}

TrackData Read(const Json& json, const std::string& file) {
  TrackData data;
  data.file = file;
  Node root(json, file, "");
  data.name = root.String("name", "");
  if (data.name.empty()) root.Fail("name", "is required");

  if (auto m = root.Child("mission")) {
    data.mission.kind = static_cast<MissionKind>(m->Choice("kind", {"race", "survival", "laps", "free"}, 0));
    // Survival is timed unless the file says otherwise, so the check further down fires only for
    // an explicit "timed": false.
    data.mission.timed = m->Bool("timed", data.mission.kind == MissionKind::Survival);
    data.mission.time = m->Number("time", data.mission.time, 0, 36000);
    data.mission.laps = m->Int("laps", data.mission.laps, 1, 99);
    data.mission.title = ReadText(*m, "title");
    data.mission.text = ReadText(*m, "text");
    if (data.mission.kind == MissionKind::Survival && !data.mission.timed)
      m->Fail("timed", "a survival level is won when its clock runs out, so it must be timed");
    m->Done();
  }
  if (auto look = root.Child("look")) ReadLook(*look, data.look);
  if (auto road = root.Child("road")) {
    data.road.width = road->Number("width", data.road.width, 2.5f, 200);
    // Segments that name no rails keep Rails::Default, so the road's own value must be a real one:
    // None when nothing is given.
    data.road.rails = ReadRails(*road, Rails::None);
    road->Done();
  }
  data.closed = root.Bool("closed", false);
  data.joins = root.Int("joins", -1, 0, 100000);
  data.catchDepth = root.Number("catchDepth", data.catchDepth, 3, 100);

  for (Node& s : root.Array("segments", kMaxSegments, true)) data.segments.push_back(ReadSegment(s));
  // Guards front() and back() below, which must not be called on an empty vector.
  if (data.segments.empty()) root.Fail("segments", "a level needs at least one segment");
  if (data.segments.front().type == SegmentType::Gap) root.Fail("segments[0].type", "a level cannot start with a gap");
  if (data.segments.back().type == SegmentType::Gap) root.Fail("segments", "a level cannot end with a gap");
  for (size_t i = 1; i < data.segments.size(); ++i)
    if (data.segments[i].type == SegmentType::Gap && data.segments[i - 1].type == SegmentType::Gap)
      root.Fail("segments[" + std::to_string(i) + "].type", "two gaps in a row");
  // Runs once the gap rules hold and before things are placed, so an overlong road is reported
  // first.
  if (float length = TrackPath(data).length(); length > kMaxTrackLength)
    root.Fail("segments", "the road is " + std::to_string(static_cast<long>(length)) + " m long, at most " +
                              std::to_string(static_cast<long>(kMaxTrackLength)) + " m are allowed");

  // Below the smallest possible order, 0 + 0, so a gate at the very start of segment 0 is
  // accepted.
  float lastGate = -1;
  for (Node& g : root.Array("gates", kMaxGates)) {
    GateDef gate;
    gate.place = ReadPlace(g, data);
    if (data.segments[gate.place.segment].type == SegmentType::Gap)
      g.Fail("segment", "a gate cannot stand over a gap");
    // Segment and fraction make one growing number: segment 2 at 0.25 gives 2.25. The end of
    // segment 2 and the start of segment 3 both give 3, and the second of them is refused as the
    // same spot.
    float order = static_cast<float>(gate.place.segment) + gate.place.at;
    if (order <= lastGate) g.Fail("segment", "gates must follow the driving order");
    lastGate = order;
    g.Done();
    data.gates.push_back(gate);
  }
  // Lap levels end at their line; every other level needs its finish gate.
  if (data.mission.kind != MissionKind::Free && data.mission.kind != MissionKind::Laps && data.gates.empty())
    root.Fail("gates", "a level needs at least its finish gate");
  // Together with the check above: race and survival need a gate, lap levels may go without, free
  // drive must not have one.
  if (data.mission.kind == MissionKind::Free && !data.gates.empty())
    root.Fail("gates", "free drive has no gates");

  for (Node& p : root.Array("pickups", kMaxPickups)) {
    PickupDef pick;
    pick.kind = static_cast<PickupKind>(p.Choice("kind", {"health"}, 0));
    pick.place = ReadPlace(p, data, 0.5f);
    p.Done();
    data.pickups.push_back(pick);
  }
  for (Node& s : root.Array("swaps", kMaxSwaps)) {
    SwapDef swap;
    swap.place = ReadPlace(s, data, 0.5f);
    swap.car = s.String("car", "");
    if (swap.car.empty()) s.Fail("car", "is required");
    if (!engine::Resources::Exists(swap.car, ".json")) s.Fail("car", "no car \"" + swap.car + "\" in the assets");
    if (auto c = s.Child("carPlace")) {
      swap.carPlace = ReadPlace(*c, data, 0.5f);
      c->Done();
    } else {
      // Without a carPlace the new car stands where the trigger is.
      swap.carPlace = swap.place;
    }
    s.Done();
    data.swaps.push_back(swap);
  }
  for (Node& o : root.Array("obstacles", kMaxObstacles)) {
    ObstacleDef ob;
    // The result is dropped because there is one kind. The call still refuses other words and
    // marks the key, without which Done would reject it.
    o.Choice("kind", {"pendulum"}, 0);
    ob.place = ReadPlace(o, data, 0.5f);
    ob.angle = o.Number("angle", ob.angle, 1, 89);
    ob.period = o.Number("period", ob.period, 0.05f, 20);
    ob.phase = o.Number("phase", 0, -1000, 1000);
    o.Done();
    data.obstacles.push_back(ob);
  }
  ReadPlatforms(root, data);
  for (Node& p : root.Array("props", kMaxProps)) {
    PropDef prop;
    prop.kind = static_cast<PropKind>(
        p.Choice("kind", {"arch", "flag", "pillar", "lamp", "cone", "crate", "ramp", "tower", "balloon", "ring"}, -1));
    // An absent kind has produced -1, which names no PropKind. This stops it before the prop is
    // stored.
    if (!p.Has("kind")) p.Fail("kind", "is required");
    prop.place = ReadPlace(p, data, 0.5f);
    prop.offset = p.Vec3("offset", {}, -1000, 1000);
    prop.scale = p.Vec3("scale", {1, 1, 1}, 0.01f, 100);
    prop.yaw = p.Number("yaw", 0, -360, 360);
    // Set only when given, so that an empty optional can stand for the level's accent colour.
    if (p.Has("color")) prop.color = p.ColorValue("color", {});
    p.Done();
    data.props.push_back(prop);
  }
  if (auto line = root.Child("lapLine")) {
    data.lapLine = ReadPlace(*line, data, 0.5f);
    line->Done();
  }
  // These two checks tie the line to the mission: a lap level always has one, other levels never
  // do.
  if (data.mission.kind == MissionKind::Laps && !data.lapLine) root.Fail("lapLine", "a lap level needs its line");
  if (data.mission.kind != MissionKind::Laps && data.lapLine) root.Fail("lapLine", "only lap levels have a line");
  if (auto r = root.Child("race")) {
    RaceDef race;
    race.waypointSpacing = r->Number("waypointSpacing", race.waypointSpacing, 5, 60);
    race.lookAhead = r->Int("lookAhead", race.lookAhead, 0, 5);
    race.topSpeed = r->Number("topSpeed", 0, 0, 200);
    for (Node& z : r->Array("brakeZones", kMaxBrakeZones)) {
      BrakeZoneDef zone;
      zone.place = ReadPlace(z, data, 0.5f);
      zone.length = z.Number("length", zone.length, 4, 200);
      zone.speed = z.RequiredNumber("speed", 10, 200);
      z.Done();
      race.brakeZones.push_back(zone);
    }
    r->Done();
    // Needs `closed` and the mission kind, both read earlier. Whether the circuit really meets its
    // start is tested further down.
    if (data.mission.kind != MissionKind::Laps || !data.closed)
      root.Fail("race", "only a lap level on a closed circuit is raced");
    data.race = race;
  }
  for (Node& p : root.Array("spawns", kMaxSpawns)) {
    data.spawns.push_back(ReadPlace(p, data, 0.5f));
    p.Done();
  }
  if (!data.spawns.empty() && data.mission.kind != MissionKind::Free)
    root.Fail("spawns", "only free drive spreads the start points");
  if (auto st = root.Child("story")) {
    StoryDef story;
    story.lookAhead = st->Number("lookAhead", story.lookAhead, 0, 500);
    // Lets the first key have time 0. Times must then rise strictly; two keys at the same second
    // are refused.
    float lastTime = -1;
    for (Node& k : st->Array("keys", kMaxStoryKeys, true)) {
      StoryKey key;
      key.place = ReadPlace(k, data, 0);
      key.height = k.Number("height", key.height, -50, 500);
      key.time = k.RequiredNumber("time", 0, 120);
      if (key.time <= lastTime) k.Fail("time", "keys must come in time order");
      lastTime = key.time;
      k.Done();
      story.keys.push_back(key);
    }
    if (story.keys.size() < 2) st->Fail("keys", "the story camera needs at least two keys");
    st->Done();
    data.story = story;
    // ReadText accepts no half-filled pair, so a text that is not empty has both languages.
    if (data.mission.text.empty()) root.Fail("mission.text", "a level with a story camera needs its mission text");
  }
  // With 5 segments the last is 4, so 3 is the highest index allowed; the last segment cannot join
  // itself. The cast keeps the comparison signed: as an unsigned number, -1 for "no join" would be
  // huge and fail here.
  if (data.joins >= static_cast<int>(data.segments.size()) - 1) root.Fail("joins", "names no earlier segment");
  if (data.joins >= 0 && data.closed) root.Fail("joins", "a circuit already runs on into its start");
  if (data.closed) {
    // A circuit must come back onto itself: same place, same heading.
    TrackPath path(data);
    float miss = (path.end().position - path.segments().front().start.position).magnitude();
    float turn = std::fabs(engine::Mathf::DeltaAngle(path.end().heading, path.segments().front().start.heading));
    // Some slack is left for rounded lengths and angles in the file: up to 0.5 m and 1 degree
    // still count as closed.
    if (miss > 0.5f || turn > 1.0f) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "the circuit ends %.1f m and %.1f degrees away from its start", miss, turn);
      root.Fail("closed", buf);
    }
  }
  // Last on purpose: by now each top-level key has been asked for, whether present or not, so what
  // remains is a key the reader does not know.
  root.Done();
  return data;
}

}  // namespace

// `error` may be null and is written only on failure, so a caller should judge by the returned
// optional, not by the text.
std::optional<TrackData> ParseTrackData(const Json& json, const std::string& file, std::string* error) {
  try {
    return Read(json, file);
  } catch (const FileError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<LookDef> ParseLookDef(const Json& json, const std::string& file, const std::string& key,
                                    std::string* error) {
  try {
    LookDef look;
    // Inside the try because the constructor itself throws when the JSON is not an object. `key`
    // becomes the node's path, so messages read "file: key.fog.end: ...".
    Node n(json, file, key);
    ReadLook(n, look);
    return look;
  } catch (const FileError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<TrackData> LoadTrackData(const std::string& path, std::string* error) {
  // Collects the reason locally, so the calls below always have a place to write even when the
  // caller passes no `error`.
  std::string why;
  auto text = engine::files::ReadLimited(path, kMaxFileBytes, &why);
  if (!text) {
    if (error) *error = why;
    return std::nullopt;
  }
  engine::JsonLimits limits;
  limits.maxBytes = kMaxFileBytes;
  limits.comments = true;
  auto json = engine::ParseJsonInput(*text, limits, &why);
  if (!json) {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  }
  // The parsed document lives until this call returns, as the nodes refer into it. The path serves
  // as the file name in messages.
  return ParseTrackData(*json, path, error);
}

std::string LevelFilePath(const std::string& resourcePath) { return engine::Resources::FullPath(resourcePath, ".json"); }

const char* SegmentTypeName(SegmentType t) {
  // There is no default label, so a compiler can warn when a new type is added without its name.
  // The words match those that ReadSegment accepts; "?" is left for a value outside the enum.
  switch (t) {
    case SegmentType::Straight: return "straight";
    case SegmentType::Slope: return "slope";
    case SegmentType::Curve: return "curve";
    case SegmentType::Spiral: return "spiral";
    case SegmentType::Ramp: return "ramp";
    case SegmentType::Gap: return "gap";
    case SegmentType::Beam: return "beam";
    case SegmentType::Loop: return "loop";
    case SegmentType::Landing: return "landing";
  }
  return "?";
}

}  // namespace game
