// Level files: what a good file reads as, and how a broken one names its file and key.
#include "game/track/track_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/core/file_util.h"
#include "engine/core/prefab.h"

namespace game {
namespace {

using engine::Json;

// Feeds level JSON to ParseTrackData and LoadTrackData, and checks both the values they return and
// the wording of their errors. The tests of broken input share one pattern: take a good document,
// either Minimal or a shipped level, copy it for each case, make one edit, and expect a refusal
// naming the file and the key. The base has to parse cleanly, or a case would fail for a reason
// other than its own edit. Tests on shipped levels read the real files, so changing those levels
// can break them. Tests of file reading write into a temporary directory named after the process
// id.
Json Minimal() {
  return Json::parse(R"({
    "name": "Test",
    "segments": [ { "type": "straight", "length": 40 }, { "type": "curve", "turn": "left", "radius": 20, "angle": 90 } ],
    "gates": [ { "segment": 1 } ]
  })");
}

// Besides reading back what is written, this pins the defaults by leaving keys out: the beam has
// no width, the spiral no angle, the loop no turn, and the second gate and the pickup no "at".
// Adding any of those keys to the JSON would silently drop the check of its default.
TEST(TrackDataTest, ReadsEveryPartOfAGoodFile) {
  Json j = Json::parse(R"({
    "name": "Everything",
    "mission": { "kind": "race", "timed": true, "time": 95, "title": { "zh": "全部", "en": "Everything" },
                 "text": { "zh": "开到终点", "en": "Reach the finish" } },
    "look": { "sky": "UI/Sprites/sky/sky_dawn", "slab": "#ff8000", "fog": { "color": [0.5, 0.6, 0.7], "start": 50, "end": 300 },
              "sun": { "pitch": 20, "yaw": 45, "intensity": 1.2 }, "weather": "rain", "pillars": 40, "lamps": 25 },
    "road": { "width": 10, "rails": "both" },
    "segments": [
      { "type": "straight", "length": 40 },
      { "type": "curve", "turn": "right", "radius": 30, "angle": 60, "bank": 8, "kerbs": false },
      { "type": "ramp", "length": 12, "rise": 2, "camera": true },
      { "type": "gap", "length": 14, "drop": 1.5 },
      { "type": "beam", "length": 30, "rails": "none" },
      { "type": "spiral", "turn": "left", "radius": 20, "rise": 12 },
      { "type": "loop", "radius": 9 }
    ],
    "gates": [ { "segment": 0, "at": 0.5 }, { "segment": 6 } ],
    "pickups": [ { "kind": "health", "segment": 4, "side": -1 } ],
    "swaps": [ { "segment": 1, "car": "Cars/Car5", "carPlace": { "segment": 1, "at": 0.6, "side": 4 } } ],
    "obstacles": [ { "kind": "pendulum", "segment": 0, "at": 0.3, "angle": 40, "period": 0.6, "side": 3 } ],
    "props": [ { "kind": "arch", "segment": 0, "at": 0.1, "color": "#00ff00" } ],
    "story": { "keys": [ { "segment": 0, "time": 0 }, { "segment": 6, "time": 6, "height": 30 } ] }
  })");
  std::string error;
  auto data = ParseTrackData(j, "levels/x.json", &error);
  // Stops the test here on failure, because every line below dereferences data.
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->name, "Everything");
  EXPECT_TRUE(data->mission.timed);
  EXPECT_FLOAT_EQ(data->mission.time, 95);
  EXPECT_EQ(data->mission.text.en, "Reach the finish");
  EXPECT_EQ(data->mission.title.zh, "全部");
  EXPECT_EQ(data->look.weather, Weather::Rain);
  EXPECT_FLOAT_EQ(data->look.fogColor.g, 0.6f);
  EXPECT_FLOAT_EQ(data->road.width, 10);
  EXPECT_EQ(data->road.rails, Rails::Both);
  ASSERT_EQ(data->segments.size(), 7u);
  EXPECT_TRUE(data->segments[1].turnRight);
  // Comparing with a filled optional tells "kerbs": false apart from a missing key, which would
  // leave the optional empty and fail here.
  EXPECT_EQ(data->segments[1].kerbs, std::optional<bool>(false));
  EXPECT_TRUE(data->segments[2].camera);
  EXPECT_FLOAT_EQ(data->segments[4].width, 4);  // a beam is narrow unless told otherwise
  EXPECT_EQ(data->segments[4].rails, Rails::None);
  // The JSON gives this spiral no angle, so it makes one full turn.
  EXPECT_FLOAT_EQ(data->segments[5].angle, 360);
  EXPECT_TRUE(data->segments[6].turnRight);  // loops shift right unless told
  ASSERT_EQ(data->gates.size(), 2u);
  EXPECT_FLOAT_EQ(data->gates[0].place.at, 0.5f);
  // Without "at" a gate stands at the end of its segment (1.0), while the pickup below goes to the
  // middle (0.5).
  EXPECT_FLOAT_EQ(data->gates[1].place.at, 1.0f);
  EXPECT_FLOAT_EQ(data->pickups[0].place.at, 0.5f);
  EXPECT_FLOAT_EQ(data->swaps[0].carPlace.side, 4);
  EXPECT_FLOAT_EQ(data->obstacles[0].period, 0.6f);
  EXPECT_FLOAT_EQ(data->obstacles[0].place.side, 3);
  ASSERT_TRUE(data->props[0].color);
  // "#00ff00" has ff in the green pair, and 255 / 255 gives 1.
  EXPECT_FLOAT_EQ(data->props[0].color->g, 1);
  ASSERT_TRUE(data->story);
  EXPECT_FLOAT_EQ(data->story->keys[1].height, 30);
}

// The mission leaves "timed" out, so true has to come from the kind. Writing "timed": false on a
// survival level is refused, as a case in the next test shows.
TEST(TrackDataTest, SurvivalLevelsAreTimedByDefault) {
  Json j = Minimal();
  j["mission"] = {{"kind", "survival"}, {"time", 60}};
  std::string error;
  auto data = ParseTrackData(j, "levels/s.json", &error);
  ASSERT_TRUE(data) << error;
  EXPECT_TRUE(data->mission.timed);
  EXPECT_EQ(data->mission.kind, MissionKind::Survival);
}

TEST(TrackDataTest, BrokenFilesNameTheFileAndTheKey) {
  struct Case {
    const char* name;
    // Edits the case's own copy in place, so no case sees another's damage.
    std::function<void(Json&)> breakIt;
    // Searched for inside the error, so it may stop early, for example before the list of allowed
    // values after "expected one of".
    const char* message;
  };
  const Case cases[] = {
      {"unknown key at the top", [](Json& j) { j["colour"] = "#fff"; }, "levels/bad.json: colour: unknown key"},
      {"missing name", [](Json& j) { j.erase("name"); }, "levels/bad.json: name: is required"},
      {"unknown key in a segment", [](Json& j) { j["segments"][1]["radious"] = 3; },
       "levels/bad.json: segments[1].radious: unknown key"},
      {"unknown segment type", [](Json& j) { j["segments"][0]["type"] = "zigzag"; },
       "levels/bad.json: segments[0].type: expected one of"},
      {"radius too tight", [](Json& j) { j["segments"][1]["radius"] = 2; },
       "levels/bad.json: segments[1].radius: must be at least 6"},
      {"length of the wrong type", [](Json& j) { j["segments"][0]["length"] = "long"; },
       "levels/bad.json: segments[0].length: expected a number, got a string"},
      {"curve without a direction", [](Json& j) { j["segments"][1].erase("turn"); },
       "levels/bad.json: segments[1].turn: is required"},
      {"gate on a missing segment", [](Json& j) { j["gates"][0]["segment"] = 7; },
       "levels/bad.json: gates[0].segment: there is no segment 7"},
      {"gates out of order",
       [](Json& j) {
         // Each inner {{"segment", n}} becomes an object, since it is a list of key and value
         // pairs, and Json::array makes the outer level a list. The second gate lies on segment 0,
         // behind the first on segment 1, so the error names gates[1].
         j["gates"] = Json::array({{{"segment", 1}}, {{"segment", 0}}});
       },
       "levels/bad.json: gates[1].segment: gates must follow the driving order"},
      {"no finish gate", [](Json& j) { j["gates"] = Json::array(); }, "levels/bad.json: gates: a level needs"},
      {"fraction beyond the segment", [](Json& j) { j["gates"][0]["at"] = 1.5; },
       "levels/bad.json: gates[0].at: must be at most 1"},
      {"missing sky picture", [](Json& j) { j["look"] = {{"sky", "UI/Sprites/sky/none"}}; },
       "levels/bad.json: look.sky: no picture"},
      {"bad colour", [](Json& j) { j["look"] = {{"slab", "#12"}}; }, "levels/bad.json: look.slab: expected a colour"},
      {"unknown world", [](Json& j) { j["look"] = {{"world", "moon"}}; }, "levels/bad.json: look.world: expected one of"},
      {"fog ending before it starts", [](Json& j) { j["look"] = {{"fog", {{"start", 100}, {"end", 50}}}}; },
       "levels/bad.json: look.fog.end: must lie beyond"},
      {"story without mission text",
       [](Json& j) {
         // Both keys point at segments Minimal has, and their times rise, so the story itself is
         // fine. What is refused is the missing mission text, hence a message about mission.text
         // although the edit is in story.
         j["story"] = {{"keys", Json::array({{{"segment", 0}, {"time", 0}}, {{"segment", 1}, {"time", 4}}})}};
       },
       "levels/bad.json: mission.text: a level with a story camera needs its mission text"},
      {"mission text in one language",
       [](Json& j) { j["mission"] = {{"text", {{"en", "Go"}}}}; }, "levels/bad.json: mission.text.zh:"},
      {"survival without a clock", [](Json& j) { j["mission"] = {{"kind", "survival"}, {"timed", false}}; },
       "levels/bad.json: mission.timed:"},
      {"starting with a gap", [](Json& j) { j["segments"][0] = {{"type", "gap"}, {"length", 5}}; },
       "levels/bad.json: segments[0].type: a level cannot start with a gap"},
      {"gate over a gap",
       [](Json& j) {
         // Three segments put the gap at index 1. The last gate stands on the straight at index 2
         // and the order is right, so the gate over the gap is the one thing left to refuse.
         j["segments"] = Json::array({{{"type", "straight"}, {"length", 10}}, {{"type", "gap"}, {"length", 5}},
                                      {{"type", "straight"}, {"length", 10}}});
         j["gates"] = Json::array({{{"segment", 1}}, {{"segment", 2}}});
       },
       "levels/bad.json: gates[0].segment: a gate cannot stand over a gap"},
      {"swap car that does not exist",
       [](Json& j) { j["swaps"] = Json::array({{{"segment", 0}, {"car", "Cars/NoSuchCar"}}}); },
       "levels/bad.json: swaps[0].car: no car"},
      {"pendulum swinging too far",
       [](Json& j) { j["obstacles"] = Json::array({{{"segment", 0}, {"angle", 95}}}); },
       "levels/bad.json: obstacles[0].angle: must be at most 89"},
      {"rain on a rainy level", [](Json& j) { j["look"] = {{"weather", "rain"}, {"randomRain", true}}; },
       "levels/bad.json: look.randomRain: only a clear level can turn rainy"},
      {"segments not a list", [](Json& j) { j["segments"] = 3; }, "levels/bad.json: segments: expected an array"},
  };
  for (const Case& c : cases) {
    Json j = Minimal();
    c.breakIt(j);
    std::string error;
    auto data = ParseTrackData(j, "levels/bad.json", &error);
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it; c.name tells
    // which it was.
    EXPECT_FALSE(data) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": got \"" << error << "\"";
  }
}

TEST(TrackDataTest, FilesThatCannotBeReadOrParsed) {
  std::string error;
  EXPECT_FALSE(LoadTrackData("/nonexistent/level.json", &error));
  EXPECT_NE(error.find("/nonexistent/level.json: cannot be read"), std::string::npos) << error;

  // The process id keeps test runs going on at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("vaulter_track_data_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = (dir / "broken.json").string();
  // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
  // the file before LoadTrackData opens it. A named stream would have to be closed first. The text
  // breaks off inside the first segment, so no bracket is closed.
  std::ofstream(file) << "{ \"name\": \"Broken\", \"segments\": [ { \"type\": \"straight\" ";
  EXPECT_FALSE(LoadTrackData(file, &error));
  EXPECT_NE(error.find(file + ": not valid JSON"), std::string::npos) << error;

  // Comments are allowed: people edit these files by hand.
  std::ofstream(file) << "// the test level\n" << Minimal().dump(2);
  // Opening the file again truncated it, so the broken text is gone and only the comment line and
  // Minimal's JSON are read.
  EXPECT_TRUE(LoadTrackData(file, &error)) << error;
  std::filesystem::remove_all(dir);
}


// A shipped level, edited the way a hostile or careless hand would: every count, spacing and length has a bound, and a
// file beyond one is refused with its file and key before anything is built.
TEST(TrackDataTest, LevelsBeyondTheBoundsAreRefusedByKey) {
  const std::string shipped = LevelFilePath("levels/level1");
  std::string error;
  // The untouched level must load first; otherwise the refusals below would prove nothing about
  // the edits.
  ASSERT_TRUE(LoadTrackData(shipped, &error)) << error;
  // Shipped levels may hold comments, which plain JSON parsing rejects, so they are skipped here
  // too.
  const Json level = Json::parse(*engine::files::Read(shipped), nullptr, true, /*ignore_comments=*/true);
  // Builds a list of n copies of item, to go past the count limits without writing the entries
  // out.
  auto many = [](size_t n, const Json& item) { return Json(std::vector<Json>(n, item)); };
  struct Case {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* message;
  };
  // Each edit should trip just the bound it names. The 180 km road uses 90 segments of 2000 m,
  // which stays under the 200 segments allowed, so the total length is what gets refused. The
  // offset, scale and index cases change the level's own first prop and gate, so it needs at least
  // one of each. The index 18446744073709551615 is 2^64 - 1, which would become -1 if it were cut
  // down to an int before the check.
  const Case cases[] = {
      {"pillars below the float step", [](Json& j) { j["look"]["pillars"] = 0.0001; },
       "look.pillars: must be 0 (none) or at least 5 metres"},
      {"lamps a metre apart", [](Json& j) { j["look"]["lamps"] = 1; }, "look.lamps: must be 0 (none) or at least 5"},
      {"flags a millimetre apart", [](Json& j) { j["look"]["flags"] = 0.001; }, "look.flags: must be 0 (none)"},
      {"200,000 props", [&](Json& j) { j["props"] = many(200000, {{"kind", "cone"}, {"segment", 0}}); },
       "props: has 200000 entries, at most 500 are allowed"},
      {"a thousand segments",
       [&](Json& j) { j["segments"] = many(1000, {{"type", "straight"}, {"length", 10}}); },
       "segments: has 1000 entries, at most 200 are allowed"},
      {"a road 180 km long",
       [&](Json& j) { j["segments"] = many(90, {{"type", "straight"}, {"length", 2000}}); },
       "segments: the road is 180000 m long, at most 20000 m are allowed"},
      {"a thousand gates", [&](Json& j) { j["gates"] = many(1000, {{"segment", 0}}); }, "gates: has 1000 entries"},
      {"a prop thrown to infinity",
       [](Json& j) { j["props"][0]["offset"] = Json::array({0, 1e300, 0}); },
       "props[0].offset: each number must lie between -1000 and 1000"},
      {"a prop scaled to nothing", [](Json& j) { j["props"][0]["scale"] = Json::array({1, 0, 1}); },
       "props[0].scale: each number must lie between"},
      {"a segment index past every int", [](Json& j) { j["gates"][0]["segment"] = 18446744073709551615ull; },
       "gates[0].segment: must be at most"},
  };
  for (const Case& c : cases) {
    Json j = level;
    c.breakIt(j);
    auto data = ParseTrackData(j, shipped, &error);
    EXPECT_FALSE(data) << c.name;
    // rfind with position 0 can match only at the very start, so the error must begin with the
    // file and the key; the earlier test accepts the message anywhere. The printed error is cut to
    // 200 characters to keep a failure readable.
    EXPECT_EQ(error.rfind(shipped + ": " + c.message, 0), 0u) << c.name << ": got \"" << error.substr(0, 200) << "\"";
  }
}

TEST(TrackDataTest, NumbersAndNestingNoLevelCanHoldNameTheFileAndKey) {
  auto dir = std::filesystem::temp_directory_path() / ("vaulter_track_bounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "level.json").string();
  // Edited as text and not as Json, because 1e999 is beyond what a double holds and could not be
  // stored in a Json value and dumped again.
  std::string text = *engine::files::Read(LevelFilePath("levels/level1"));
  const std::string length = "\"length\": ";
  const size_t at = text.find(length);
  ASSERT_NE(at, std::string::npos);
  // The value ends at the first comma or closing brace after the key, so "length": 40, would
  // become "length": 1e999, with the rest of the file unchanged. The first "length" in the file
  // has to belong to the first segment, since the error is expected to name segments[0].
  const size_t end = text.find_first_of(",}", at);
  std::ofstream(file) << text.substr(0, at + length.size()) << "1e999" << text.substr(end);
  std::string error;
  EXPECT_FALSE(LoadTrackData(file, &error));
  EXPECT_EQ(error, file + ": segments[0].length: the number 1e999 is out of range");

  // These brackets are never closed either, so an error about nesting shows that the depth limit
  // acts before the end of the text is reached. The path [0][0] follows the first element of each
  // list inwards.
  std::ofstream(file) << std::string(200000, '[');
  EXPECT_FALSE(LoadTrackData(file, &error));
  EXPECT_NE(error.find(file + ": [0][0]"), std::string::npos) << error.substr(0, 200);
  EXPECT_NE(error.find("nested deeper than"), std::string::npos);

  // 2 << 20 is 2097152 characters, twice the 1048576 bytes allowed. The JSON is well formed, so
  // the size is what has to be reported.
  std::ofstream(file) << "{\"name\": \"" << std::string(2 << 20, 'x') << "\"}";
  EXPECT_FALSE(LoadTrackData(file, &error));
  EXPECT_NE(error.find("bytes, more than the 1048576 allowed"), std::string::npos) << error.substr(0, 200);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Moving platforms, on the shipped level that has them: how they read, and each way a platform can be wrong named
// by its key.
TEST(TrackDataTest, MovingPlatformsFloatInTheirGapsAndAreCheckedByKey) {
  const std::string shipped = LevelFilePath("levels/level10");
  std::string error;
  auto good = LoadTrackData(shipped, &error);
  ASSERT_TRUE(good) << error;
  ASSERT_EQ(good->platforms.size(), 2u);
  // These refer into good, which has to outlive them.
  const PlatformDef& slide = good->platforms[0];
  const PlatformDef& lift = good->platforms[1];
  EXPECT_EQ(good->segments[static_cast<size_t>(slide.place.segment)].type, SegmentType::Gap);
  EXPECT_EQ(slide.move, PlatformMove::Side);
  EXPECT_EQ(lift.move, PlatformMove::Lift);
  // The overlap case below depends on this: platforms are compared within one gap.
  EXPECT_EQ(slide.place.segment, lift.place.segment) << "one gap, jumped from deck to deck";
  EXPECT_FLOAT_EQ(lift.phase, 0.75f);

  const Json level = Json::parse(*engine::files::Read(shipped), nullptr, true, /*ignore_comments=*/true);
  // Taken from the level, so the "on the road" case follows if the gap moves; the segment before
  // it must stay a straight.
  const int gap = slide.place.segment;
  struct Case {
    const char* name;
    std::function<void(Json&)> breakIt;
    // A std::string because the first message is put together at run time; a const char* into that
    // temporary would dangle.
    std::string message;
  };
  // The metres come from the 44 m gap. At 0.9 the lift's middle is 0.9 * 44 = 39.6 m in, and half
  // of its 16 m reaches 47.6 m, past the end. At 0.5 it covers 14 to 30 m, which fits the gap but
  // runs into the slide. The slide made 40 m long around 12 m would begin 8 m before the gap. The
  // 51 copies also lie on top of each other, so their message shows that the count is checked
  // before the places.
  const Case cases[] = {
      {"on the road", [&](Json& j) { j["platforms"][0]["segment"] = gap - 1; },
       "platforms[0].segment: a platform floats in a gap; segment " + std::to_string(gap - 1) + " is a straight"},
      {"longer than its gap", [](Json& j) { j["platforms"][0]["length"] = 40; },
       "platforms[0].length: the platform (40.0 m long, its middle 12.0 m into the gap) does not fit in the 44.0 m "
       "gap"},
      {"hanging over the gap's end", [](Json& j) { j["platforms"][1]["at"] = 0.9; },
       "platforms[1].length: the platform (16.0 m long, its middle 39.6 m into the gap) does not fit"},
      {"on top of the other", [](Json& j) { j["platforms"][1]["at"] = 0.5; },
       "platforms[1].at: overlaps platforms[0] in the same gap"},
      {"an unknown way of moving", [](Json& j) { j["platforms"][0]["move"] = "spin"; },
       "platforms[0].move: expected one of \"side\", \"lift\", got \"spin\""},
      {"no period", [](Json& j) { j["platforms"][0]["period"] = 0; }, "platforms[0].period: must be at least 0.5"},
      {"travelling off the map", [](Json& j) { j["platforms"][0]["travel"] = 1e300; },
       "platforms[0].travel: must be at most 20"},
      {"a misspelt key", [](Json& j) { j["platforms"][0]["speed"] = 3; }, "platforms[0].speed: unknown key"},
      {"51 platforms", [](Json& j) { j["platforms"] = Json(std::vector<Json>(51, j["platforms"][0])); },
       "platforms: has 51 entries, at most 50 are allowed"},
  };
  for (const Case& c : cases) {
    Json j = level;
    c.breakIt(j);
    auto data = ParseTrackData(j, shipped, &error);
    EXPECT_FALSE(data) << c.name;
    EXPECT_EQ(error.rfind(shipped + ": " + c.message, 0), 0u) << c.name << ": got \"" << error.substr(0, 200) << "\"";
  }
}

}  // namespace
}  // namespace game
