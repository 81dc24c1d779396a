// The hub (the main panel over the garage stage) in a window under a private Xvfb with Mesa's software renderer at
// 1280×720, llvmpipe held to four threads (LP_NUM_THREADS=4 unless the caller set another count), as the level
// window benchmark measures a level. Budget: median frame ≤ 16.7 ms (60 fps). Prints the median wall time of a
// frame, the CPU time per frame over all threads, and what drawing the UI alone costs.
//
//   build/bin/hub_window_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/window_bench_support.h"
#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr double kBudgetMs = 16.7;
// Before any GL context exists: Mesa reads it when the first one is made.
const bool kFourThreads = ::setenv("LP_NUM_THREADS", "4", 0) == 0;

void BM_HubInWindow(benchmark::State& state) {
  auto xvfb = bench::PrivateDisplay(state);
  if (!xvfb) return;
  std::filesystem::path data;
  auto window = bench::OpenGameWindow(state, "vaulter-hub-window", "Vaulter hub benchmark", &data);
  if (!window) return;
  {
    engine::Runtime rt;
    engine::ScriptedHost host;
    engine::RenderSystem& rs = bench::AddGameSystems(rt);
    engine::SceneManager::LoadScene(0);
    int frames = 0;
    for (; frames < 600 && !game::UIManager::Instance().GetPanel("MainPanel"); ++frames) {
      window->PollEvents();
      rt.RunFrame(1.0 / 60.0);
      window->Present();
    }
    if (frames == 600) {
      state.SkipWithError("the hub did not come up in 600 frames");
      return;
    }
    // The panel's show animation plays out before the timing starts.
    bench::FrameTimer timer = bench::TimeFrames(state, *window, rt, 120, kBudgetMs);
    const auto& s = rs.stats();
    std::printf("hub in a window (LP_NUM_THREADS=%s): median frame %.2f ms against a %.1f ms budget%s; %.1f ms of CPU "
                "over all threads per frame; %d 3D draws\n",
                std::getenv("LP_NUM_THREADS"), timer.MedianMs(), kBudgetMs,
                timer.MedianMs() <= kBudgetMs ? "" : "  <-- OVER BUDGET", timer.CpuPerFrameMs(), s.drawCalls);
    bench::PrintUiFigures(rt);
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_HubInWindow)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
