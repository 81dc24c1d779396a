// Races driven headless, in the real gameplay scene, until the player finishes: the built-in driver against 1, 4 and
// 8 opponents on level 9 (Harbour Sprint), then each race level with its own field. Figure: simulated seconds per
// wall second. Budget: at least 500 with four opponents.
//
// Beside the speed it checks that a change made nothing race differently: each run's outcome (the player's race
// clock and place, where every opponent stands on its loop and on the road when the player finishes) is compared
// with bench/race_results.txt and a difference is printed as CHANGED. When a change is meant to drive differently,
// record the new outcomes with VAULTER_RACE_RECORD=1 and say why in the commit.
//
//   build/bin/race_bench
//   valgrind --tool=callgrind --instr-atstart=no build/bin/race_bench --benchmark_filter=BM_Race/4
//     (instructions of the race alone: the level load is left out)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "game/ai/tavik_smart_ai_car.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"
#include "game/track/autoplay_run.h"
#include "game/track/track_builder.h"

namespace {

constexpr double kBudget = 500.0;
constexpr int kBenchLevel = 9;
constexpr const char* kResultsFile = VAULTER_SOURCE_DIR "/bench/race_results.txt";

// The level's own opponents, cut down to `count` or joined by more cars on the grid behind them (count < 0: as the
// level has them).
void SetOpponents(int count) {
  if (count < 0) return;
  game::Level* level = game::LevelsManager::instance->CurrentLevel();
  game::TrackBuilder* track = game::TrackBuilder::Active();
  auto& cars = level->smartCarList;
  while (static_cast<int>(cars.size()) > count) {
    if (engine::GameObject* g = cars.back().get()) g->SetActive(false);
    cars.pop_back();
  }
  engine::Transform* holder = level->transform().Find("Opponents");
  for (int k = static_cast<int>(cars.size()); k < count; ++k) {
    auto prefab = engine::Resources::Load("Level/OpponentCar" + std::to_string(k % 5 + 1));
    engine::GameObject* g = engine::Instantiate(*prefab, holder);
    cars.emplace_back(g);
    track->JoinRace(g, k);
  }
}

/// "place 1, 91.90 s; 2.14 (12.3 4.5 -60.1) …": the player's place and race clock, then per opponent its lap and
/// waypoint and where it stands (to a centimetre).
std::string Outcome() {
  char buf[160];
  const game::Timer* timer = game::Timer::Instance.get();
  std::snprintf(buf, sizeof buf, "place %d, %.2f s;", game::LevelsManager::instance->PlayerPosition,
                timer ? timer->time : -1.0);
  std::string out = buf;
  for (const auto& g : game::LevelsManager::instance->CurrentLevel()->smartCarList) {
    const game::TavikSmartAICar* car = g ? g->GetComponent<game::TavikSmartAICar>() : nullptr;
    if (!car) continue;
    const engine::Vector3 p = g->transform().position();
    std::snprintf(buf, sizeof buf, " %d.%d (%.2f %.2f %.2f)", car->currentLap, car->currentWaypoint, p.x, p.y, p.z);
    out += buf;
  }
  return out;
}

std::map<std::string, std::string> RecordedOutcomes() {
  std::map<std::string, std::string> out;
  std::ifstream in(kResultsFile);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return out;
}

/// "same as recorded", or what differs; records instead with VAULTER_RACE_RECORD=1.
std::string CompareWithRecord(const std::string& run, const std::string& outcome) {
  std::map<std::string, std::string> all = RecordedOutcomes();
  if (const char* rec = std::getenv("VAULTER_RACE_RECORD"); rec && *rec && std::string(rec) != "0") {
    all[run] = outcome;
    std::ofstream out(kResultsFile);
    for (const auto& [r, o] : all) out << r << ": " << o << "\n";
    return "recorded";
  }
  auto it = all.find(run);
  if (it == all.end()) return "no recorded outcome in bench/race_results.txt";
  return it->second == outcome ? "same as recorded" : "CHANGED, recorded: " + it->second;
}

struct RaceRun {
  double ratio = 0, simulated = 0;
  std::string outcome;
};

RaceRun DriveRace(int level, int opponents) {
  engine::Runtime rt;
  engine::ScriptedHost host;
  rt.System<engine::ui::EventSystem>();
  rt.System<engine::TweenManager>();
  game::EnableAutoplay();
  game::StartLevel(level);
  const double frame = 1.0 / 30.0;
  for (int i = 0; i < 600 && !game::Timer::Instance; ++i) rt.RunFrame(frame);
  SetOpponents(opponents);
  // The first physics step of the level builds its colliders (the track meshes' trees): that is the level's load,
  // not the race, so the count starts after it. The frames run are the same either way.
  rt.RunFrame(frame);
  CALLGRIND_START_INSTRUMENTATION;
  const auto wall = std::chrono::steady_clock::now();
  const double start = engine::Time::time();
  while (engine::Time::time() - start < 400 && !game::MConstants::isGameOver) rt.RunFrame(frame);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  CALLGRIND_STOP_INSTRUMENTATION;
  RaceRun r;
  r.simulated = engine::Time::time() - start;
  r.ratio = seconds > 0 ? r.simulated / seconds : 0;
  r.outcome = Outcome();
  game::DisableAutoplay();
  return r;
}

void Run(benchmark::State& state, int level, int opponents, const std::string& name) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("vaulter-race-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dataDir);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  engine::SceneManager::ReloadBuildList();
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Input::SetScreenSize({1280, 720});
  RaceRun r;
  for (auto _ : state) r = DriveRace(level, opponents);
  std::filesystem::remove_all(dataDir);
  state.counters["ratio"] = r.ratio;
  state.counters["budget"] = kBudget;
  state.counters["sim_s"] = r.simulated;
  std::printf("%s: %.0f s raced, ratio %.0f (budget >= %.0f with four)%s\n  %s (%s)\n", name.c_str(), r.simulated,
              r.ratio, kBudget, opponents == 4 && r.ratio < kBudget ? "  <-- OVER BUDGET" : "", r.outcome.c_str(),
              CompareWithRecord(name, r.outcome).c_str());
}

void BM_Race(benchmark::State& state) {
  const int opponents = static_cast<int>(state.range(0));
  Run(state, kBenchLevel, opponents, "level " + std::to_string(kBenchLevel) + ", " + std::to_string(opponents) + " opponents");
}
BENCHMARK(BM_Race)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each race level as shipped, with its own field.
void BM_RaceLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Run(state, level, -1, "level " + std::to_string(level) + " as shipped");
}
BENCHMARK(BM_RaceLevel)->Arg(9)->Arg(11)->Arg(14)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
