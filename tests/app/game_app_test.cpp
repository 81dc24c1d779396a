// The vaulter executable as a player or a script starts it: straight into a level, a level that is not there, and
// `--seconds` bounding the built-in driver's headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core.h"
#include "game/state/level_catalog.h"
#include "tests/engine/render/xvfb_session.h"

namespace app {
namespace {

// A status of -1 means the pipe could not be opened or the command did not exit normally;
// otherwise it is the exit code.
struct Outcome {
  int status = -1;
  std::string out;
};

/// Runs the game binary with `args` (standard error folded into the output).
Outcome Vaulter(const std::string& args) {
  // The line goes through a shell, which splits `args` at spaces, so paths passed in must not
  // contain any. The dummy audio driver lets the game run without a sound device.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + VAULTER_BIN_DIR + "/vaulter " + args + " 2>&1";
  Outcome r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  // pclose gives a wait status, not an exit code, so it has to be decoded. The output is read to
  // its end first, which keeps the child from blocking on a full pipe.
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class GameAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs apart; what an earlier run left under
    // the same name is removed before the start.
    dir = std::filesystem::temp_directory_path() / ("vaulter-app-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(GameAppTest, ALevelWithNoFileIsRefusedNamingTheLevelsThereAre) {
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  // The test reads the catalogue from the same assets instead of fixing a number, so adding levels
  // does not break it.
  const int last = game::LevelCatalog::LastLevel();
  Outcome r = Vaulter("--headless --autoplay --level " + std::to_string(last + 1) + " --data-dir " + dir.string());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("there is no level " + std::to_string(last + 1) + " (the levels are 1-" + std::to_string(last) + ")"),
            std::string::npos)
      << r.out;
}

TEST_F(GameAppTest, StraightIntoALevelBootsWhatTheStartSceneGivesEveryRun) {
  const std::filesystem::path script = dir / "run.jsonl";
  // Two steps, one JSON object to a line: a wait, then a request for the state line parsed below.
  std::ofstream(script) << "{\"wait\": 1}\n{\"state\": true}\n";
  Outcome r = Vaulter("--headless --host scripted --lang zh --level 2 --data-dir " + (dir / "data").string() + " --script " +
                  script.string());
  ASSERT_EQ(r.status, 0) << r.out;
  // The state is picked out of the mixed output by its first key and cut at the line's end,
  // because the parser accepts no trailing text.
  const size_t at = r.out.find("{\"brawns\"");
  ASSERT_NE(at, std::string::npos) << r.out;
  engine::Json state = engine::Json::parse(r.out.substr(at, r.out.find('\n', at) - at));
  EXPECT_EQ(state["level"], 2);
  EXPECT_EQ(state["brawns"], 10) << "the first start's stamina";
  EXPECT_TRUE(state["save"].is_object()) << "the save record is live";
  EXPECT_EQ(state["music"], "Sounds/BGM");
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "GameState.Gd"));
  EXPECT_NE(r.out.find("\"host_call\":\"onChannelInfo\""), std::string::npos) << "the host's receiver asks the channel";
}

TEST(GameAppRunTest, HeadlessAutoplayStopsAfterTheGivenSeconds) {
  const std::string app = std::string(VAULTER_BIN_DIR) + "/vaulter";
  // A missing binary skips the test rather than failing it.
  if (::access(app.c_str(), X_OK) != 0) GTEST_SKIP() << app << " is not built";
  const auto dir = std::filesystem::temp_directory_path() / ("vaulter-seconds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  const std::string log = (dir / "out.txt").string();
  // Level 1 takes the driver about 24 s to win; after 4 s the run is cut short, unfinished.
  int rc = engine::testing::RunProgram({app, "--headless", "--level", "1", "--autoplay", "--seconds", "4",
                                        "--data-dir", (dir / "data").string()},
                                       {"SDL_AUDIODRIVER=dummy"}, 120, log);
  std::ifstream in(log);
  std::string line, last;
  // Other lines are mixed into the log, so the last one starting with a brace is taken as the
  // run's result.
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '{') last = line;
  // Checked before parsing. A failure returns from here, which leaves the directory in place so
  // that the named log can be read.
  ASSERT_EQ(rc, 1) << "expected an unfinished run; output in " << log;
  nlohmann::json run = nlohmann::json::parse(last);
  EXPECT_EQ(run["result"], "loss");
  // Half a second of slack over the 4 seconds asked for.
  EXPECT_LE(run["time"].get<double>(), 4.5);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace app
