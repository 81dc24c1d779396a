// What the cars cost on the software renderer: level 14 (the race with five opponents) in a window under a private
// Xvfb at 1280×720, llvmpipe held to four threads (LP_NUM_THREADS=4 unless the caller set another count). The built-in
// driver plays the start of the race; then the game stands still (time scale 0) with the five opponents lined up on
// the road ahead of the player, 12 to 72 m away — where a lower-detail model would take over — and the same still
// picture is timed three ways: every car drawn; the opponents not drawn (the most any lower-detail model for far cars
// could save); no car drawn. It prints CPU time per frame over all threads (steadier on a busy machine than wall
// time) and the median frame.
//
//   build/bin/car_lod_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/window_bench_support.h"
#include "engine/audio/audio_system.h"
#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_render_system.h"
#include "game/ai/tavik_smart_ai_car.h"
#include "game/level/player_car_spawner.h"
#include "game/track/autoplay_run.h"

namespace {

constexpr int kLevel = 14;
const bool kFourThreads = ::setenv("LP_NUM_THREADS", "4", 0) == 0;

enum class Drawn { AllCars, PlayerOnly, NoCars };

void ShowCars(bool opponents, bool player) {
  for (auto* ai : engine::Objects::FindObjectsOfType<game::TavikSmartAICar>(true))
    for (auto* r : ai->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->enabled(opponents);
  if (auto* spawner = game::PlayerCarSpawner::instance.get())
    if (engine::CarController* car = spawner->playerCar.get())
      for (auto* r : car->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->enabled(player);
}

// Stops the game and puts the opponents on the road ahead of the player's car, two abreast, 12 m apart.
void LineUpOpponentsAhead() {
  engine::Time::timeScale(0);
  auto* spawner = game::PlayerCarSpawner::instance.get();
  engine::CarController* player = spawner ? spawner->playerCar.get() : nullptr;
  if (!player) return;
  const engine::Transform& t = player->transform();
  int i = 0;
  for (auto* ai : engine::Objects::FindObjectsOfType<game::TavikSmartAICar>(true)) {
    const float ahead = 12.0f * static_cast<float>(i + 1), aside = i % 2 ? -2.2f : 2.2f;
    ai->transform().position(t.position() + t.forward() * ahead + t.right() * aside);
    ai->transform().rotation(t.rotation());
    ++i;
  }
}

void BM_CarsInARace(benchmark::State& state) {
  const auto drawn = static_cast<Drawn>(state.range(0));
  auto xvfb = bench::PrivateDisplay(state);
  if (!xvfb) return;
  std::filesystem::path data;
  auto window = bench::OpenGameWindow(state, "vaulter-car-lod", "Vaulter car benchmark", &data);
  if (!window) return;
  {
    engine::Runtime rt;
    engine::ScriptedHost host;
    engine::RenderSystem& rs = bench::AddGameSystems(rt);
    game::EnableAutoplay();
    engine::Random::InitState(7);
    if (!game::StartLevel(kLevel)) {
      state.SkipWithError("level 14 did not start");
      return;
    }
    // The level loads, the race starts and the field spreads out along the road.
    for (int i = 0; i < 240; ++i) {
      window->PollEvents();
      rt.RunFrame(1.0 / 60.0);
      window->Present();
    }
    LineUpOpponentsAhead();
    ShowCars(drawn == Drawn::AllCars, drawn != Drawn::NoCars);
    bench::FrameTimer timer = bench::TimeFrames(state, *window, rt, 10, 16.7);
    const char* names[] = {"every car drawn", "opponents not drawn", "no car drawn"};
    std::printf("level %d, %s (LP_NUM_THREADS=%s): %.1f ms of CPU over all threads per frame, median frame %.1f ms; "
                "%d draws, %d shadow draws\n",
                kLevel, names[state.range(0)], std::getenv("LP_NUM_THREADS"), timer.CpuPerFrameMs(), timer.MedianMs(),
                rs.stats().drawCalls, rs.stats().shadowDrawCalls);
    game::DisableAutoplay();
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_CarsInARace)
    ->Arg(static_cast<int>(Drawn::AllCars))
    ->Arg(static_cast<int>(Drawn::PlayerOnly))
    ->Arg(static_cast<int>(Drawn::NoCars))
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
