// Scripted runs in the real game: a scenario played through the runner, with its state lines read back.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "tests/game/game_fixture.h"

namespace app {

/// The steps of a scenario written inline; a bad line fails the test.
inline std::vector<ScriptStep> Parse(const std::string& text) {
  std::istringstream in(text);
  std::string error;
  auto steps = ParseScript(in, "run.jsonl", &error);
  EXPECT_TRUE(steps.has_value()) << error;
  return steps.value_or(std::vector<ScriptStep>{});
}

class ScriptRunTest : public game::testing::GameTest {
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

}  // namespace app
