// Scripted runs: the scenario format, element lookup, state lines, and the flow from boot to a level.
#include "app/script_runner.h"

#include <cmath>
#include <sstream>

#include "game/host/client_ide_message.h"
#include "game/level/levels_manager.h"
#include "game/panels/level_panel.h"
#include "game/panels/main_panel.h"
#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"
#include "game/state/save_json.h"
#include "tests/game/game_fixture.h"

namespace app {
namespace {

using game::testing::GameTest;

std::vector<ScriptStep> Parse(const std::string& text) {
  std::istringstream in(text);
  std::string error;
  auto steps = ParseScript(in, "run.jsonl", &error);
  EXPECT_TRUE(steps.has_value()) << error;
  return steps.value_or(std::vector<ScriptStep>{});
}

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
  EXPECT_EQ(steps[4].arg, "");
  EXPECT_EQ(steps[5].kind, K::Wall);
  EXPECT_DOUBLE_EQ(steps[5].seconds, 301);
  EXPECT_EQ(steps[6].kind, K::State);
  EXPECT_EQ(steps[7].kind, K::Screenshot);
  EXPECT_EQ(steps[7].line, 10);
}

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
      "wait 1",                             // not JSON
      "[1]",                                // not an object
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    std::istringstream in(std::string("{\"wait\": 0.1}\n") + line + "\n");
    std::string error;
    EXPECT_FALSE(ParseScript(in, "run.jsonl", &error).has_value());
    EXPECT_EQ(error.rfind("run.jsonl:2: ", 0), 0u) << error;
  }
}

class ScriptRunTest : public GameTest {
 protected:
  int Play(const std::string& text) {
    auto steps = Parse(text);
    ScriptHooks hooks;
    hooks.out = &out;
    hooks.err = &err;
    return RunScript(steps, hooks);
  }
  std::vector<engine::Json> StateLines() const {
    std::vector<engine::Json> lines;
    std::istringstream in(out.str());
    std::string line;
    while (std::getline(in, line)) {
      engine::Json j = engine::Json::parse(line);
      if (j.contains("scene")) lines.push_back(j);
    }
    return lines;
  }
  std::ostringstream out, err;
};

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

  EXPECT_EQ(states[1]["panels"], engine::Json::array({"LevelPanel", "MainPanel"}));

  // Level 2 is locked on a first start: the click does nothing.
  EXPECT_EQ(states[2]["scene"], "UIScene");
  EXPECT_EQ(states[2]["brawns"], 10);
}

TEST_F(ScriptRunTest, FlowBootHubLevelTwoLoadingGameplayWithOneStaminaSpent) {
  // A returning player with full stamina and level 2 unlocked by an earlier win.
  engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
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
  EXPECT_EQ(states[0]["brawns"], 9);
  EXPECT_EQ(states[0]["currentLevel"], 2);
  EXPECT_TRUE(std::find(states[0]["panels"].begin(), states[0]["panels"].end(), "LoadPanel") != states[0]["panels"].end());

  EXPECT_EQ(states[1]["scene"], "LoadScene");  // the bar takes about a second

  EXPECT_EQ(states[2]["scene"], "Vaulter_Levels");
  EXPECT_EQ(states[2]["brawns"], 9);
  EXPECT_EQ(states[2]["panels"], engine::Json::array({"GamePanel"}));
  ASSERT_TRUE(game::LevelsManager::instance);
  const auto& levels = game::LevelsManager::instance->Levels;
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]->gameObject().activeSelf(), i == 1) << i;
  EXPECT_EQ(states[2]["prefs"]["Brawns"], 9);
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
  EXPECT_EQ(ResolveElement(play->transform().path(), &error), play);

  struct Bad {
    const char* path;
    const char* says;
  };
  const Bad bad[] = {{"MainPanel.nothing", "no field"},
                     {"LevelPanel.levelButtons[0]", "no LevelPanel is live"},
                     {"MainPanel.playBtn[0]", "not a list"},
                     {"Canvas/NoSuchPanel", "names no active object"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.path);
    error.clear();
    EXPECT_EQ(ResolveElement(b.path, &error), nullptr);
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
  ASSERT_NE(ResolveElement("MainPanel.playBtn", &error), nullptr);
  engine::ui::SimulateClick(*play);
  Run(0.5);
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
  int status = Play("{\"wait\": 0.2}\n{\"state\": true}\n{\"wall\": 601}\n{\"wait\": 0.1}\n{\"state\": true}\n");
  ASSERT_EQ(status, 0) << err.str();
  auto states = StateLines();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["brawns"], 4);
  EXPECT_EQ(states[1]["brawns"], 6);
}

TEST_F(ScriptRunTest, HostStepsReachTheReceiverAndScriptedHostCallsArePrinted) {
  std::ostringstream calls;
  PrintingHost printing(calls);
  engine::SceneManager::LoadScene(1);  // the start scene makes the receiver, which says onReady
  Frame();
  Frame();
  EXPECT_NE(calls.str().find(R"({"arg":"","host_call":"onReady"})"), std::string::npos) << calls.str();
  bool got = false;
  game::ClientIdeMessage::Instance->Action = [&](bool ok) { got = ok; };
  ASSERT_EQ(Play("{\"host\": \"callMsg\", \"arg\": \"ok\"}\n"), 0) << err.str();
  EXPECT_TRUE(got);
}

TEST_F(ScriptRunTest, AutoplayDrivesTheLevelAndTheStateFollowsTheRun) {
  // Level 1 from the gameplay scene: the driver plays it to the finish; the state shows the run as it goes.
  game::MConstants::CurrentGameMode = game::GAME_MODES::LEVEL;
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
  EXPECT_TRUE(states[0]["level"].is_null());
  EXPECT_TRUE(states[0]["position"].is_null());
  EXPECT_TRUE(states[0]["health"].is_null());
}

TEST_F(ScriptRunTest, KeyStepPressesForOneFrame) {
  engine::SceneManager::LoadScene("UIScene");
  Frame();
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
