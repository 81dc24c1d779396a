// A race driven headless: the built-in driver against 1, 4 and 8 opponents on level 9 (Harbour Sprint), in the
// real gameplay scene, until the player finishes. Figure: simulated seconds per wall second. Budget: at least 500
// with four opponents.
//
//   build/bin/race_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"
#include "game/track/autoplay_run.h"
#include "game/track/track_builder.h"

namespace {

constexpr double kBudget = 500.0;
constexpr int kRaceLevel = 9;

// The level's own opponents, cut down to `count` or joined by more cars on the grid behind them.
void SetOpponents(int count) {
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

void BM_Race(benchmark::State& state) {
  const int opponents = static_cast<int>(state.range(0));
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("vaulter-race-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dataDir);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  engine::SceneManager::ReloadBuildList();
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Input::SetScreenSize({1280, 720});
  double ratio = 0, simulated = 0;
  int place = 0;
  for (auto _ : state) {
    engine::Runtime rt;
    engine::ScriptedHost host;
    rt.System<engine::ui::EventSystem>();
    rt.System<engine::TweenManager>();
    game::EnableAutoplay();
    game::StartLevel(kRaceLevel);
    const double frame = 1.0 / 30.0;
    for (int i = 0; i < 600 && !game::Timer::Instance; ++i) rt.RunFrame(frame);
    SetOpponents(opponents);
    const auto wall = std::chrono::steady_clock::now();
    const double start = engine::Time::time();
    while (engine::Time::time() - start < 400 && !game::MConstants::isGameOver) rt.RunFrame(frame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    simulated = engine::Time::time() - start;
    ratio = seconds > 0 ? simulated / seconds : 0;
    place = game::LevelsManager::instance ? game::LevelsManager::instance->PlayerPosition : 0;
    game::DisableAutoplay();
  }
  std::filesystem::remove_all(dataDir);
  state.counters["ratio"] = ratio;
  state.counters["budget"] = kBudget;
  state.counters["sim_s"] = simulated;
  std::printf("%d opponents: %.0f s raced, place %d, ratio %.0f (budget >= %.0f with four)%s\n", opponents, simulated,
              place, ratio, kBudget, opponents == 4 && ratio < kBudget ? "  <-- OVER BUDGET" : "");
}
BENCHMARK(BM_Race)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
