// A scenario file of tests/app/scripts played in the test's game, its state lines and host calls collected.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "engine/core/core.h"

namespace app {

struct ScenarioRun {
  int status = -1;
  std::string errors;
  /// The state lines, in order.
  std::vector<engine::Json> states;
  /// The host calls, in order, as {"host_call": NAME, "arg": TEXT}.
  std::vector<engine::Json> hostCalls;

  /// Boots the game (the consent scene) and plays tests/app/scripts/`name` with a printing host (nothing answers
  /// but the script).
  static ScenarioRun PlayFromBoot(const std::string& name) {
    engine::SceneManager::LoadScene(0);
    ScenarioRun run;
    const std::string file = std::string(VAULTER_SOURCE_DIR) + "/tests/app/scripts/" + name;
    std::ifstream in(file);
    auto steps = ParseScript(in, file, &run.errors);
    if (!steps) return run;
    std::ostringstream out, err;
    {
      PrintingHost printing(out);
      ScriptHooks hooks;
      hooks.out = &out;
      hooks.err = &err;
      run.status = RunScript(*steps, hooks);
    }
    run.errors += err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      engine::Json j = engine::Json::parse(line, nullptr, false);
      if (j.is_discarded()) continue;
      if (j.contains("scene")) run.states.push_back(j);
      if (j.contains("host_call")) run.hostCalls.push_back(j);
    }
    return run;
  }
  /// The arguments of every call to `method`.
  std::vector<std::string> Args(const std::string& method) const {
    std::vector<std::string> out;
    for (auto& c : hostCalls)
      if (c["host_call"] == method) out.push_back(c["arg"]);
    return out;
  }
};

}  // namespace app
