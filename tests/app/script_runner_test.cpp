// Scripted runs: the scenario format, element lookup, state lines, and the flow from boot to a level.
#include "app/script_runner.h"

#include <cmath>
#include <set>
#include <sstream>

#include "game/host/client_ide_message.h"
#include "game/level/levels_manager.h"
#include "game/panels/level_panel.h"
#include "game/panels/main_panel.h"
#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"
#include "game/state/save_json.h"
#include "tests/app/script_run_fixture.h"
#include "tests/game/game_fixture.h"

namespace app {
namespace {

using game::testing::GameTest;

TEST(ScriptParse, EveryStepKindReadsAndCommentsAreSkipped) {
  auto steps = Parse(
      "# boot to the hub\n"
      "{\"wait\": 1.5}\n"
      "\n"
      "{\"click\": \"LevelPanel.levelButtons[2]\"}\n"
      "{\"key\": \"Escape\"}\n"
      "{\"host\": \"callMsg\", \"arg\": \"ok\"}\n"
      "{\"host\": \"callFail\"}\n"
      "{\"wall\": 301}\n"
      "{\"state\": true}\n"
      "{\"screenshot\": \"/tmp/a.png\"}\n");
  ASSERT_EQ(steps.size(), 8u);
  using K = ScriptStep::Kind;
  EXPECT_EQ(steps[0].kind, K::Wait);
  EXPECT_DOUBLE_EQ(steps[0].seconds, 1.5);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[1].kind, K::Click);
  EXPECT_EQ(steps[1].target, "LevelPanel.levelButtons[2]");
  EXPECT_EQ(steps[2].kind, K::Key);
  EXPECT_EQ(steps[3].kind, K::Host);
  EXPECT_EQ(steps[3].target, "callMsg");
  EXPECT_EQ(steps[3].arg, "ok");
  // A host step may leave out "arg"; it then carries empty text instead of being refused.
  EXPECT_EQ(steps[4].arg, "");
  EXPECT_EQ(steps[5].kind, K::Wall);
  EXPECT_DOUBLE_EQ(steps[5].seconds, 301);
  EXPECT_EQ(steps[6].kind, K::State);
  EXPECT_EQ(steps[7].kind, K::Screenshot);
  EXPECT_EQ(steps[7].line, 10);
}

// One bad line voids the whole scenario: the parser returns no steps at all, even though the line
// before it is good. A run therefore never starts on a scenario that is only partly readable.
TEST(ScriptParse, BadLinesAreRefusedWithTheirLineNumber) {
  const char* bad[] = {
      "{\"jump\": 1}",                      // unknown step
      "{\"wait\": \"soon\"}",               // wrong type
      "{\"wait\": -1}",                     // negative time
      "{\"key\": \"Escpe\"}",               // unknown key
      "{\"click\": \"\"}",                  // empty element
      "{\"state\": false}",                 //
      "{\"wait\": 1, \"click\": \"a\"}",    // two steps on one line
      "{\"host\": \"callMsg\", \"arg\": 5}",  // the answer is text
      "{\"autoplay\": 1}",                   // on or off
      "{\"wait\": 5, \"step\": 0}",          // a frame takes time
      "{\"wait\": 5, \"step\": 0.5}",        // more physics steps than one frame runs
      "{\"wait\": 5, \"step\": \"fast\"}",   //
      "{\"step\": 0.1}",                     // a frame length with nothing to wait
      "wait 1",                             // not JSON
      "[1]",                                // not an object
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    // The bad line is placed second, after a valid wait, so the expected "run.jsonl:2: " shows
    // that lines are counted from 1 and that the number is not simply a constant.
    std::istringstream in(std::string("{\"wait\": 0.1}\n") + line + "\n");
    std::string error;
    EXPECT_FALSE(ParseScript(in, "run.jsonl", &error).has_value());
    // rfind with start position 0 can match only at the very beginning, so this checks that the
    // message starts with the file name and line.
    EXPECT_EQ(error.rfind("run.jsonl:2: ", 0), 0u) << error;
  }
}

// Lines a broken generator or a hostile hand writes: each is refused with a short message naming its line, none throws,
// recurses without bound or waits for ever.
TEST(ScriptParse, HostileLinesAreRefusedWithAShortMessage) {
  // 50000 objects opened inside each other and never closed. Together with the case of 100000
  // opening brackets it covers both ways JSON can nest, objects and arrays.
  std::string deep;
  for (int i = 0; i < 50000; ++i) deep += "{\"a\":";
  struct Case {
    std::string line;
    const char* says;
  } cases[] = {
      {R"({"wait": 1e999})", "wait: the number 1e999 is out of range"},
      {R"({"wall": -1e999})", "wall: the number -1e999 is out of range"},
      {R"({"wait": 1e300})", "\"wait\" takes seconds (a number from 0 to 86400)"},
      {std::string(100000, '['), "nested deeper than 16 levels"},
      {deep, "nested deeper than 16 levels"},
      {"{\"jump\": " + std::string(15, '[') + std::string(15, ']') + "}", "unknown step"},
      {"{\"click\": \"" + std::string(2 << 20, 'x') + "\"}", "bytes long, more than the 1048576 allowed"},
      {std::string(50000, 'w'), "not valid JSON"},
  };
  // Each case must fail for its own reason. 1e999 does not fit a double, while 1e300 does and is
  // stopped by the limit of 86400 seconds. One object around 15 arrays is exactly 16 levels, so it
  // passes the depth limit and fails only as an unknown step. The long click holds 2 << 20 =
  // 2097152 letters, twice the allowed length.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    std::istringstream in("{\"wait\": 0.1}\n" + c.line + "\n");
    std::string error;
    EXPECT_FALSE(ParseScript(in, "run.jsonl", &error).has_value());
    EXPECT_EQ(error.rfind("run.jsonl:2: ", 0), 0u) << error.substr(0, 200);
    EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 600u) << "the line is not copied whole into the message";
  }
}

// The three paths fail in different ways: a device that never ends, a directory, and a file that
// does not exist. Each has to end with status 2 and a message quoting the path; reading /dev/zero
// to its end would hang the test.
TEST(ScriptParse, AScenarioThatIsNoSmallFileIsRefusedUnread) {
  for (const char* file : {"/dev/zero", "/", "/nonexistent/run.jsonl"}) {
    SCOPED_TRACE(file);
    std::ostringstream out, err;
    ScriptHooks hooks;
    hooks.out = &out;
    hooks.err = &err;
    EXPECT_EQ(RunScriptFile(file, false, hooks), 2);
    EXPECT_EQ(err.str().rfind(std::string("script: cannot read \"") + file + "\": ", 0), 0u) << err.str();
  }
}

// A first start, with no preferences set by the test: the boot itself has to write
// FirstKestraValue and give 10 brawns and one open level.
TEST_F(ScriptRunTest, FromBootThroughTheHubToLevelTwo) {
  engine::SceneManager::LoadScene(0);
  int status = Play(
      "{\"wait\": 2.0}\n"
      "{\"state\": true}\n"
      "{\"click\": \"MainPanel.playBtn\"}\n"
      "{\"wait\": 0.5}\n"
      "{\"state\": true}\n"
      "{\"click\": \"LevelPanel.levelButtons[1]\"}\n"
      "{\"wait\": 0.05}\n"
      "{\"state\": true}\n"
      "{\"wait\": 2.0}\n"
      "{\"state\": true}\n");
  ASSERT_EQ(status, 0) << err.str();
  auto states = StateLines();
  ASSERT_EQ(states.size(), 4u);

  EXPECT_EQ(states[0]["scene"], "UIScene");
  EXPECT_EQ(states[0]["panels"], engine::Json::array({"MainPanel"}));
  EXPECT_EQ(states[0]["brawns"], 10);
  EXPECT_EQ(states[0]["levels"], 1);
  EXPECT_EQ(states[0]["prefs"]["FirstKestraValue"], 1);
  EXPECT_EQ(states[0]["timeScale"], 1.0);

  // JSON arrays compare in order, so this also fixes the order of the list: LevelPanel comes
  // before MainPanel, which stays listed while the level list is open.
  EXPECT_EQ(states[1]["panels"], engine::Json::array({"LevelPanel", "MainPanel"}));

  // Level 2 is locked on a first start: the click does nothing.
  EXPECT_EQ(states[2]["scene"], "UIScene");
  EXPECT_EQ(states[2]["brawns"], 10);
}

TEST_F(ScriptRunTest, FlowBootHubLevelTwoLoadingGameplayWithOneStaminaSpent) {
  // A returning player with full stamina and level 2 unlocked by an earlier win.
  engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  // The preferences must be in place before the boot scene loads. BrawnsTime is set to the test's
  // start time, and the 10 brawns are the count from which the level's cost is taken later.
  engine::PlayerPrefs::SetInt("Brawns", 10);
  engine::PlayerPrefs::SetString("BrawnsTime", start.ToString());
  engine::PlayerPrefs::SetInt("KestraLevels", 2);
  engine::SceneManager::LoadScene(0);
  int status = Play(
      "{\"wait\": 2.0}\n"
      "{\"click\": \"MainPanel.playBtn\"}\n"
      "{\"wait\": 0.5}\n"
      "{\"click\": \"LevelPanel.levelButtons[1]\"}\n"
      "{\"wait\": 0.1}\n"
      "{\"state\": true}\n"
      "{\"wait\": 0.6}\n"
      "{\"state\": true}\n"
      "{\"wait\": 2.0}\n"
      "{\"state\": true}\n");
  ASSERT_EQ(status, 0) << err.str();
  auto states = StateLines();
  ASSERT_EQ(states.size(), 3u);

  EXPECT_EQ(states[0]["scene"], "LoadScene");
  // Stamina is charged on the way into the loading scene: 10 - 1 = 9 is already visible 0.1
  // seconds after the click. The last state still shows 9, so reaching the level does not charge a
  // second time.
  EXPECT_EQ(states[0]["brawns"], 9);
  EXPECT_EQ(states[0]["currentLevel"], 2);
  EXPECT_TRUE(std::find(states[0]["panels"].begin(), states[0]["panels"].end(), "LoadPanel") != states[0]["panels"].end());

  EXPECT_EQ(states[1]["scene"], "LoadScene");  // the bar takes about a second

  EXPECT_EQ(states[2]["scene"], "Vaulter_Levels");
  EXPECT_EQ(states[2]["brawns"], 9);
  EXPECT_EQ(states[2]["panels"], engine::Json::array({"GamePanel"}));
  ASSERT_TRUE(game::LevelsManager::instance);
  const auto& levels = game::LevelsManager::instance->Levels;
  // Levels is indexed from 0 while level numbers start at 1, so level 2 is element 1. Every other
  // level object must be inactive, or two levels would be live at once.
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]->gameObject().activeSelf(), i == 1) << i;
  // The preference has to agree with the live count above, which shows that the spent point was
  // stored and not just subtracted in memory.
  EXPECT_EQ(states[2]["prefs"]["Brawns"], 9);
  // No step runs after the last state line, so the player data in memory is still what that line
  // described and the two can be compared whole.
  EXPECT_EQ(states[2]["save"], game::SaveRecordToJson(game::PlayerDataController::Instance->playerData));
  EXPECT_TRUE(states[2]["save"].is_object());
  EXPECT_EQ(Calls("ADShowNative", "102").size(), 2u);  // two loading screens...
  EXPECT_EQ(Calls("ADShowNative", "144").size(), 2u);  // ...each announced and closed
  EXPECT_EQ(Calls("onReqOperate", "2").size(), 1u);    // a second into the level
}

TEST_F(ScriptRunTest, ClickTargetsByFieldArrayElementAndPath) {
  engine::SceneManager::LoadScene("UIScene");
  Run(0.1);  // the scene, its root, then the hub's Init
  std::string error;
  engine::GameObject* play = ResolveElement("MainPanel.playBtn", &error);
  ASSERT_NE(play, nullptr) << error;
  EXPECT_EQ(play->name(), "PlayBtn");
  // A round trip: the slash path of the object found by field name must lead back to the same
  // object, so both ways of naming an element agree.
  EXPECT_EQ(ResolveElement(play->transform().path(), &error), play);

  struct Bad {
    const char* path;
    const char* says;
  };
  // Each path breaks at a different stage: an unknown field, a type with no live component, an
  // index on a field that is no list, and an object path that matches nothing. LevelPanel fails
  // here only because it has not been opened yet; the same kind of path works after the click
  // below.
  const Bad bad[] = {{"MainPanel.nothing", "no field"},
                     {"LevelPanel.levelButtons[0]", "no LevelPanel is live"},
                     {"MainPanel.playBtn[0]", "not a list"},
                     {"Canvas/NoSuchPanel", "names no active object"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.path);
    // Cleared for each case, so that text left by the one before cannot satisfy the search for the
    // expected words.
    error.clear();
    EXPECT_EQ(ResolveElement(b.path, &error), nullptr);
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
  ASSERT_NE(ResolveElement("MainPanel.playBtn", &error), nullptr);
  // The play button opens the level list, and the half second after it lets the panel come up.
  // Only then can its buttons be looked up.
  engine::ui::SimulateClick(*play);
  Run(0.5);
  // The list has seven buttons, so index 6 is the last valid one and 7 the first past the end. The
  // message names the size to help whoever wrote the path.
  EXPECT_NE(ResolveElement("LevelPanel.levelButtons[6]", &error), nullptr) << error;
  EXPECT_EQ(ResolveElement("LevelPanel.levelButtons[7]", &error), nullptr);
  EXPECT_NE(error.find("has 7 elements"), std::string::npos) << error;
}

TEST_F(ScriptRunTest, AStepThatCannotRunStopsWithStatusTwo) {
  engine::SceneManager::LoadScene("UIScene");
  int status = Play("{\"wait\": 0.1}\n{\"click\": \"Canvas/MainPanel/Form/NoSuchButton\"}\n{\"state\": true}\n");
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
  EXPECT_TRUE(StateLines().empty());  // nothing after the failed step ran
}

TEST_F(ScriptRunTest, WallClockJumpsRefillStaminaInTheHub) {
  engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  engine::PlayerPrefs::SetInt("Brawns", 4);
  engine::PlayerPrefs::SetString("BrawnsTime", start.ToString());
  engine::SceneManager::LoadScene("UIScene");
  // The wall step moves the clock that stamina refills by, while only a fraction of a second of
  // game time passes. 601 seconds bring back two points, 4 + 2 = 6, which fits one point per 300
  // seconds with a second to spare. The short wait afterwards gives the hub frames in which to
  // notice the jump.
  int status = Play("{\"wait\": 0.2}\n{\"state\": true}\n{\"wall\": 601}\n{\"wait\": 0.1}\n{\"state\": true}\n");
  ASSERT_EQ(status, 0) << err.str();
  auto states = StateLines();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["brawns"], 4);
  EXPECT_EQ(states[1]["brawns"], 6);
}

TEST_F(ScriptRunTest, HostStepsReachTheReceiverAndScriptedHostCallsArePrinted) {
  std::ostringstream calls;
  // The printing host has to exist before the scene loads: the receiver says onReady as it starts,
  // and a host installed later would miss it.
  PrintingHost printing(calls);
  engine::SceneManager::LoadScene(1);  // the start scene makes the receiver, which says onReady
  Frame();
  Frame();
  // The search is for exact text, so it relies on the JSON keys being written in alphabetical
  // order, "arg" before "host_call".
  EXPECT_NE(calls.str().find(R"({"arg":"","host_call":"onReady"})"), std::string::npos) << calls.str();
  bool got = false;
  // Replaces the receiver's callback for this test. Since got starts as false, it can become true
  // only if the step reaches the callback and "ok" is turned into true.
  game::ClientIdeMessage::Instance->Action = [&](bool ok) { got = ok; };
  ASSERT_EQ(Play("{\"host\": \"callMsg\", \"arg\": \"ok\"}\n"), 0) << err.str();
  EXPECT_TRUE(got);
}

TEST_F(ScriptRunTest, HostileTargetsAndUnknownHostMethodsEndTheRunWithStatusTwo) {
  std::ostringstream calls;
  PrintingHost printing(calls);
  engine::SceneManager::LoadScene(1);  // the start scene makes the receiver
  Frame();
  Frame();
  // 12345678901234567890 is larger than a signed 64-bit number can hold, about 9.2e18, so the
  // index cannot simply be converted. The host cases are a misspelled method and an unknown one: a
  // wrong name must end the run, not pass silently.
  const std::string cases[] = {
      R"({"click": "LevelPanel.levelButtons[12345678901234567890]"})",
      "{\"click\": \"" + std::string(50000, 'a') + ".b\"}",
      "{\"click\": \"" + std::string(50000, '[') + "\"}",
      R"({"host": "callMsgg", "arg": "ok"})",
      R"({"host": "noSuchMethod"})",
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line.substr(0, 60));
    // err belongs to the fixture and gathers the text of every run in the test, so it is emptied
    // before each case.
    err.str("");
    EXPECT_EQ(Play(line + "\n"), 2);
    EXPECT_NE(err.str().find("line 1"), std::string::npos) << err.str().substr(0, 200);
  }
  // This reads what the last pass of the loop left in err, so it depends on the "noSuchMethod"
  // case staying last in the list.
  EXPECT_NE(err.str().find("has no method \"noSuchMethod\""), std::string::npos) << err.str();
  err.str("");
  EXPECT_EQ(Play(R"({"host": "callFail", "arg": "closed"})" "\n"), 0) << err.str() << "a method it has still works";
}

// Without "step" a frame lasts 1/60 second, so 2 seconds take 120 frames. With 0.1 they take 2 /
// 0.1 = 20, and 1.6 seconds at 0.16 take 10. The count must be exact, with no extra frame from
// rounding, while the time may differ by a millisecond.
TEST_F(ScriptRunTest, AWaitInLongerFramesPlaysTheSameTimeInFewerFrames) {
  struct Case {
    const char* line;
    int frames;
  } cases[] = {{"{\"wait\": 2}", 120}, {"{\"wait\": 2, \"step\": 0.1}", 20}, {"{\"wait\": 1.6, \"step\": 0.16}", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Frame count and time run on from one case to the next, so each case is measured as a
    // difference from its own start.
    const int frame0 = engine::Time::frameCount();
    const double time0 = engine::Time::time();
    ASSERT_EQ(Play(std::string(c.line) + "\n"), 0);
    EXPECT_EQ(engine::Time::frameCount() - frame0, c.frames);
    EXPECT_NEAR(engine::Time::time() - time0, c.frames == 10 ? 1.6 : 2.0, 1e-3);
  }
}

TEST_F(ScriptRunTest, AutoplayDrivesTheLevelAndTheStateFollowsTheRun) {
  // Level 1 from the gameplay scene: the driver plays it to the finish; the state shows the run as it goes.
  game::MConstants::CurrentGameMode = game::GAME_MODES::LEVEL;
  // The gameplay scene is loaded directly, without the hub where a level is normally picked, so
  // mode and level number have to be set before the load.
  game::MConstants::CurrentLevelNumber = 1;
  engine::SceneManager::LoadScene("Vaulter_Levels");
  Frame();
  ASSERT_EQ(Play("{\"wait\": 0.1}\n{\"state\": true}\n{\"autoplay\": true}\n{\"wait\": 8}\n{\"state\": true}\n"
                 "{\"wait\": 50}\n{\"state\": true}\n{\"autoplay\": false}\n"),
            0);
  auto states = StateLines();
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["level"], 1);
  EXPECT_EQ(states[0]["isGameOver"], false);
  EXPECT_EQ(states[0]["health"], 100.0);
  ASSERT_TRUE(states[0]["position"].is_array());
  ASSERT_TRUE(states[1]["position"].is_array());
  // Driving: the car has moved well along the road, the clock runs.
  const auto& p0 = states[0]["position"];
  const auto& p1 = states[1]["position"];
  // Only elements 0 and 2 of the position count, leaving out the height in element 1, so a car
  // that drops or bounces on the spot does not pass as driving. 60 units in 8 seconds is an
  // average of at least 7.5 units a second in a straight line.
  EXPECT_GT(std::hypot(p1[0].get<double>() - p0[0].get<double>(), p1[2].get<double>() - p0[2].get<double>()), 60.0);
  EXPECT_NE(states[1]["timerText"], states[0]["timerText"]);
  // Over: the finish was reached.
  EXPECT_EQ(states[2]["isGameOver"], true);
  EXPECT_EQ(states[2]["isPlayerWin"], true);
}

TEST_F(ScriptRunTest, OutsideTheGameplaySceneTheRunStateIsEmpty) {
  engine::SceneManager::LoadScene("UIScene");
  Frame();
  ASSERT_EQ(Play("{\"state\": true}\n"), 0);
  auto states = StateLines();
  ASSERT_EQ(states.size(), 1u);
  // In the hub there is no run to describe, so these values are null. That differs from a level
  // without opponents, where "opponents" is an empty list, as the race test below shows for level
  // 1.
  EXPECT_TRUE(states[0]["level"].is_null());
  EXPECT_TRUE(states[0]["position"].is_null());
  EXPECT_TRUE(states[0]["health"].is_null());
  EXPECT_TRUE(states[0]["opponents"].is_null());
  EXPECT_TRUE(states[0]["place"].is_null());
}

TEST_F(ScriptRunTest, OnARaceTheStateFollowsEveryOpponentAndThePlayersPlace) {
  struct Case {
    int level;
    size_t opponents;
  };
  // Level 9 has four opponents and level 1 none. Without opponents the list is still an array,
  // just empty, and the place is null because there is nobody to be ranked against.
  for (Case c : {Case{9, 4}, Case{1, 0}}) {
    SCOPED_TRACE(c.level);
    // Both levels write to the same fixture stream. Without this reset the second pass would read
    // four state lines instead of its own two.
    out.str("");
    game::MConstants::CurrentGameMode = game::GAME_MODES::LEVEL;
    game::MConstants::CurrentLevelNumber = c.level;
    engine::SceneManager::LoadScene("Vaulter_Levels");
    Frame();
    ASSERT_EQ(Play("{\"state\": true}\n{\"autoplay\": true}\n{\"wait\": 20}\n{\"state\": true}\n{\"autoplay\": false}\n"), 0);
    auto states = StateLines();
    ASSERT_EQ(states.size(), 2u);
    ASSERT_TRUE(states[0]["opponents"].is_array());
    ASSERT_EQ(states[0]["opponents"].size(), c.opponents);
    if (c.opponents == 0) {
      EXPECT_TRUE(states[0]["place"].is_null());
      continue;
    }
    // On the grid ahead of the player: last of five; each opponent on lap 1, heading for a waypoint near the line.
    EXPECT_EQ(states[0]["place"], 5);
    // Collecting the places in a set exposes duplicates: four opponents can give {1, 2, 3, 4} only
    // if each holds a different place and none claims the player's fifth.
    std::set<int> places;
    for (const auto& o : states[0]["opponents"]) {
      EXPECT_EQ(o["lap"], 1);
      EXPECT_LE(o["waypoint"].get<int>(), 2);
      places.insert(o["position"].get<int>());
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4}));
    // Racing: they have moved on round the loop.
    for (const auto& o : states[1]["opponents"]) EXPECT_GT(o["waypoint"].get<int>(), 5);
    // Where the player stands after 20 seconds depends on how the race went, so only the possible
    // range of one to five is checked.
    EXPECT_GE(states[1]["place"].get<int>(), 1);
    EXPECT_LE(states[1]["place"].get<int>(), 5);
  }
}

TEST_F(ScriptRunTest, KeyStepPressesForOneFrame) {
  engine::SceneManager::LoadScene("UIScene");
  Frame();
  // Counts the frames in which Escape reads as newly pressed and as held; a true result adds 1.
  // The 0.1 second wait after the key step plays several more frames, so a key that stayed down
  // would push held above 1.
  struct Probe : engine::Component {
    int downs = 0, held = 0;
    void Update() override {
      downs += engine::Input::GetKeyDown(engine::KeyCode::Escape);
      held += engine::Input::GetKey(engine::KeyCode::Escape);
    }
  };
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
  Frame();
  ASSERT_EQ(Play("{\"key\": \"Escape\"}\n{\"wait\": 0.1}\n"), 0);
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->held, 1);
}

}  // namespace
}  // namespace app

// ---- Calls and deep element paths --------------------------------------------------------------------------------

namespace app {
namespace {
/// A shelf of items as a shop lays them out: items referenced as components, slots as plain structs.
struct ProbeSlot {
  engine::Ref<engine::GameObject> button;
};
REFLECT_STRUCT(ProbeSlot, button)
class ProbeItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> buyBtn;
};
// Lists a field but no operations, which the call test uses: a call on ProbeItem has to be
// answered with "it lists none".
REFLECT(ProbeItem, buyBtn);

class ProbeShelf : public engine::Component {
 public:
  std::vector<engine::Ref<ProbeItem>> items;
  std::vector<ProbeSlot> slots;
  int total = 0;
  std::string said;
  void Add(int n) { total += n; }
  // The result shows all three arguments at once: "hi", true and 2 give "hi!2". Converting times
  // to int keeps decimals out of the text.
  void Say(const std::string& text, bool loud, float times) { said = text + (loud ? "!" : ".") + std::to_string(int(times)); }
  void Reset() { total = 0; }
};
// total and said are not listed, as the tests read them straight from the C++ object and not
// through an element path.
REFLECT(ProbeShelf, items, slots);
// Call steps can run just the operations listed for a type. The error for an unknown one prints
// them sorted by name, Add, Reset, Say, and not in the order given here.
REFLECT_METHODS(ProbeShelf, Add, Say, Reset);

// Adds nothing of its own, so a call that works on it must have found the operation through the
// base type named in REFLECT_DERIVED.
class ProbeCornerShelf : public ProbeShelf {};
REFLECT_DERIVED(ProbeCornerShelf, ProbeShelf);

/// A shelf with two items and two slots, each with a button object.
template <class Shelf>
Shelf& MakeShelf() {
  auto* root = engine::GameObject::Create("Shelf");
  Shelf* shelf = root->AddComponent<Shelf>();
  for (int i = 0; i < 2; ++i) {
    auto* item = engine::GameObject::Create("Item" + std::to_string(i));
    item->transform().SetParent(&root->transform());
    auto* btn = engine::GameObject::Create("Buy" + std::to_string(i));
    btn->transform().SetParent(&item->transform());
    item->AddComponent<ProbeItem>()->buyBtn = engine::Ref<engine::GameObject>(btn);
    // Items and slots are appended in step with i, so the index in a path matches the number in
    // the object's name: items[1].buyBtn is "Buy1" and slots[0].button is "Slot0".
    shelf->items.push_back(engine::Ref<ProbeItem>(item->GetComponent<ProbeItem>()));
    auto* slot = engine::GameObject::Create("Slot" + std::to_string(i));
    slot->transform().SetParent(&root->transform());
    shelf->slots.push_back(ProbeSlot{engine::Ref<engine::GameObject>(slot)});
  }
  return *shelf;
}
}  // namespace

TEST_F(ScriptRunTest, ElementPathsReachFieldsOfListElements) {
  MakeShelf<ProbeShelf>();
  std::string error;
  // The path is followed piece by piece: the live ProbeShelf, its list items, element 1, which is
  // the component on "Item1", and that component's buyBtn. The slots path below takes the same
  // route through a plain struct, which has no game object of its own.
  engine::GameObject* buy = ResolveElement("ProbeShelf.items[1].buyBtn", &error);
  ASSERT_NE(buy, nullptr) << error;
  EXPECT_EQ(buy->name(), "Buy1");
  engine::GameObject* slot = ResolveElement("ProbeShelf.slots[0].button", &error);
  ASSERT_NE(slot, nullptr) << error;
  EXPECT_EQ(slot->name(), "Slot0");

  struct Bad {
    std::string path;
    const char* says;
  };
  // With two elements, index 2 is the first past the end. A missing field is worded differently
  // for a component and for a plain struct. The index of twenty nines is too large for 64 bits,
  // and such a path ends with the same message as an object path that matches nothing.
  const Bad bad[] = {{"ProbeShelf.items[2].buyBtn", "has 2 elements"},
                     {"ProbeShelf.items[0].price", "no component with a field \"price\""},
                     {"ProbeShelf.slots[1].label", "has no field \"label\""},
                     {"ProbeShelf.items[99999999999999999999].buyBtn", "names no active object"},
                     {"ProbeShelf.items[1]." + std::string(50000, 'x'), "no component with a field"},
                     {std::string(50000, '['), "names no active object"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.path.substr(0, 60));
    error.clear();
    EXPECT_EQ(ResolveElement(b.path, &error), nullptr);
    EXPECT_NE(error.find(b.says), std::string::npos) << error.substr(0, 200);
  }
}

TEST(ScriptParse, CallStepsReadTheirTargetAndArguments) {
  auto steps = Parse("{\"call\": \"SignPanel.BuSign\", \"args\": [3]}\n{\"call\": \"JPPDetails.show\"}\n");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Call);
  EXPECT_EQ(steps[0].target, "SignPanel.BuSign");
  EXPECT_EQ(steps[0].args, engine::Json::array({3}));
  // A call without "args" gets an empty array and not null, so it reads the same as a call that
  // passes no arguments.
  EXPECT_EQ(steps[1].args, engine::Json::array());
  // A target is exactly two non-empty names joined by one dot, and the arguments must be an array
  // under "args"; the "arg" key of host steps is refused here.
  const char* bad[] = {"{\"call\": \"SignPanel\"}", "{\"call\": \"SignPanel.\"}", "{\"call\": \".Sign\"}",
                       "{\"call\": \"A.B.C\"}",      "{\"call\": 3}",            "{\"call\": \"A.B\", \"args\": 3}",
                       "{\"call\": \"A.B\", \"arg\": [1]}"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    std::istringstream in(line);
    std::string error;
    EXPECT_FALSE(ParseScript(in, "run.jsonl", &error).has_value());
    EXPECT_EQ(error.rfind("run.jsonl:1: ", 0), 0u) << error;
  }
}

TEST_F(ScriptRunTest, CallStepsRunListedOperationsOfTheLiveComponent) {
  ProbeShelf& shelf = MakeShelf<ProbeShelf>();
  // Numbers are matched by value, not by how they are written: 4.0 is whole and passes as an int,
  // so the total is 3 + 4 = 7, and the integer 2 is accepted for the float parameter of Say.
  EXPECT_EQ(Play("{\"call\": \"ProbeShelf.Add\", \"args\": [3]}\n{\"call\": \"ProbeShelf.Add\", \"args\": [4.0]}\n"
                 "{\"call\": \"ProbeShelf.Say\", \"args\": [\"hi\", true, 2]}\n"),
            0)
      << err.str();
  EXPECT_EQ(shelf.total, 7);
  EXPECT_EQ(shelf.said, "hi!2");

  // Operations listed on a base type are callable on the derived one.
  ProbeCornerShelf& corner = MakeShelf<ProbeCornerShelf>();
  EXPECT_EQ(Play("{\"call\": \"ProbeCornerShelf.Add\", \"args\": [5]}\n"), 0) << err.str();
  EXPECT_EQ(corner.total, 5);

  struct Bad {
    const char* line;
    const char* says;
  };
  // Arguments are checked for count, type and range before the operation runs, and are numbered
  // from 1 in messages. 99999999999 exceeds the int maximum of 2147483647, 1e300 exceeds the float
  // maximum of about 3.4e38, and neither the text "3" nor the number 1 is converted to an int or a
  // bool.
  const Bad bad[] = {
      {"{\"call\": \"NoSuchType.Add\", \"args\": [1]}", "no component type NoSuchType"},
      {"{\"call\": \"ProbeShelf.Remove\"}", "no callable operation Remove (callable: Add(int), Reset(), Say(string, bool, float))"},
      {"{\"call\": \"ProbeShelf.Add\"}", "takes 1 argument(s) (int), got 0"},
      {"{\"call\": \"ProbeShelf.Add\", \"args\": [\"3\"]}", "argument 1: expected an integer"},
      {"{\"call\": \"ProbeShelf.Add\", \"args\": [2.5]}", "argument 1: expected an integer"},
      {"{\"call\": \"ProbeShelf.Add\", \"args\": [99999999999]}", "out of range"},
      {"{\"call\": \"ProbeShelf.Say\", \"args\": [\"a\", 1, 2]}", "argument 2: expected true/false"},
      {"{\"call\": \"ProbeShelf.Say\", \"args\": [\"a\", true, 1e300]}", "argument 3: the number 1e+300 is out of range"},
      {"{\"call\": \"ProbeItem.Add\", \"args\": [1]}", "ProbeItem has no callable operation Add (it lists none)"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    err.str("");
    EXPECT_EQ(Play(std::string(b.line) + "\n"), 2);
    EXPECT_NE(err.str().find("line 1"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(b.says), std::string::npos) << err.str();
  }
  EXPECT_EQ(shelf.total, 7);  // nothing that failed ran

  // A component whose object is hidden is not open: its operations cannot run.
  shelf.gameObject().SetActive(false);
  // The corner shelf is hidden too, since by inheritance it is also a ProbeShelf; now no shelf of
  // either type is open.
  corner.gameObject().SetActive(false);
  err.str("");
  EXPECT_EQ(Play("{\"call\": \"ProbeShelf.Reset\"}\n"), 2);
  EXPECT_NE(err.str().find("no ProbeShelf is open now"), std::string::npos) << err.str();
  // Reset would have set the total to 0, so the unchanged 7 shows that the refused call did not
  // reach the hidden shelf.
  EXPECT_EQ(shelf.total, 7);
}

}  // namespace app
