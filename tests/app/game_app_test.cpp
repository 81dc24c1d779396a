// The vaulter executable's headless level run: `--seconds` bounds the built-in driver's run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/engine/render/xvfb_session.h"

namespace {

TEST(GameAppTest, HeadlessAutoplayStopsAfterTheGivenSeconds) {
  const std::string app = std::string(VAULTER_BIN_DIR) + "/vaulter";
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
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '{') last = line;
  ASSERT_EQ(rc, 1) << "expected an unfinished run; output in " << log;
  nlohmann::json run = nlohmann::json::parse(last);
  EXPECT_EQ(run["result"], "loss");
  EXPECT_LE(run["time"].get<double>(), 4.5);
  std::filesystem::remove_all(dir);
}

}  // namespace
