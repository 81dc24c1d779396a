// The fifteen levels driven headless by the built-in driver, in the real gameplay scene: simulated seconds per wall
// second for each level. Budget: at least 1,000 (aim: 2,000). Bullet steps one car in about 7 µs here, so what
// decides the figure is the game's own work per step and per frame.
//
// Beside the speed it checks that a change made nothing play differently: each level's result (won or lost, the
// race clock, the stars) is compared with bench/levels_results.txt and a difference is printed as CHANGED. When a
// change to the game is meant to play differently, record the new results with VAULTER_LEVELS_RECORD=1.
//
//   build/bin/levels_bench            (one drive of each level; each line also prints the run's result)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "game/track/autoplay_run.h"

namespace {

constexpr double kBudget = 1000.0;
constexpr const char* kResultsFile = VAULTER_SOURCE_DIR "/bench/levels_results.txt";

/// "won 23.57 s 3 stars": what a run must repeat exactly.
std::string Outcome(const game::LevelRunResult& r) {
  char line[96];
  std::snprintf(line, sizeof(line), "%s %.2f s %d stars", r.win ? "won" : "lost", r.time, r.stars);
  return line;
}

/// level → outcome, from the results file ("3 won 43.65 s 3 stars" per line).
std::map<int, std::string> RecordedOutcomes() {
  std::map<int, std::string> out;
  std::ifstream in(kResultsFile);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int level = 0;
    std::string rest;
    if (!(words >> level)) continue;
    std::getline(words >> std::ws, rest);
    out[level] = rest;
  }
  return out;
}

void RecordOutcome(int level, const std::string& outcome) {
  std::map<int, std::string> all = RecordedOutcomes();
  all[level] = outcome;
  std::ofstream out(kResultsFile);
  for (const auto& [l, o] : all) out << l << " " << o << "\n";
}

/// "same as recorded", or what differs.
std::string CompareWithRecord(int level, const std::string& outcome) {
  if (const char* rec = std::getenv("VAULTER_LEVELS_RECORD"); rec && *rec && std::string(rec) != "0") {
    RecordOutcome(level, outcome);
    return "recorded";
  }
  std::map<int, std::string> all = RecordedOutcomes();
  auto it = all.find(level);
  if (it == all.end()) return "no recorded result in bench/levels_results.txt";
  return it->second == outcome ? "same as recorded" : "CHANGED, recorded: " + it->second;
}

void BM_Level(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("vaulter-levels-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dataDir);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  engine::SceneManager::ReloadBuildList();
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Input::SetScreenSize({1280, 720});
  game::LevelRunResult last;
  for (auto _ : state) {
    engine::Runtime rt;
    engine::ScriptedHost host;
    rt.System<engine::ui::EventSystem>();
    rt.System<engine::TweenManager>();
    last = game::RunLevelAutoplay(rt, level, 400.0);
    game::DisableAutoplay();
  }
  std::filesystem::remove_all(dataDir);
  state.counters["ratio"] = last.ratio;
  state.counters["budget"] = kBudget;
  state.counters["sim_s"] = last.simulatedSeconds;
  const std::string outcome = Outcome(last);
  std::printf("level %d: %s (%s), ratio %.0f (budget >= %.0f, aim 2000)%s\n", level, outcome.c_str(),
              CompareWithRecord(level, outcome).c_str(), last.ratio, kBudget,
              last.ratio >= kBudget ? "" : "  <-- OVER BUDGET");
}
BENCHMARK(BM_Level)->DenseRange(1, 15)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
