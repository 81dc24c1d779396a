// The seven levels driven headless by the built-in driver, in the real gameplay scene: simulated seconds per wall
// second for each level. Budget: at least 300 (aim: 1,000). Bullet steps one car in about 7 µs here, so what decides
// the figure is the game's own work per step and per frame.
//
//   build/bin/levels_bench            (one drive of each level; each line also prints the run's result)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "game/track/autoplay_run.h"

namespace {

constexpr double kBudget = 300.0;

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
  std::printf("level %d: %s, %.1f s driven, ratio %.0f (budget >= %.0f, aim 1000)%s\n", level,
              last.win ? "won" : "lost", last.time, last.ratio, kBudget, last.ratio >= kBudget ? "" : "  <-- OVER BUDGET");
}
BENCHMARK(BM_Level)->DenseRange(1, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
