// Level 4 (the rain, the heaviest scene) in a window under a private Xvfb with Mesa's software renderer at
// 1280×720, the built-in driver at the wheel, llvmpipe held to four threads (LP_NUM_THREADS=4 unless the caller set
// another count). Budget: median frame ≤ 16.7 ms (60 fps). It prints the median wall time of a whole frame (game
// update, culling, drawing the 3D scene and the UI, finished with glFinish, swap) and the CPU time per frame over all
// threads, which is steadier on a busy machine and what the frame costs on idle cores.
//
//   build/bin/level_window_bench
//   VAULTER_BENCH_OFF=sky,particles build/bin/level_window_bench    (the frame without those parts, see
//                                                                    window_bench_support.h)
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
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_render_system.h"
#include "game/track/autoplay_run.h"

namespace {

constexpr double kBudgetMs = 16.7;
constexpr int kLevel = 4;
// Before any GL context exists: Mesa reads it when the first one is made.
const bool kFourThreads = ::setenv("LP_NUM_THREADS", "4", 0) == 0;

void BM_Level4InWindow(benchmark::State& state) {
  auto xvfb = bench::PrivateDisplay(state);
  if (!xvfb) return;
  std::filesystem::path data;
  auto window = bench::OpenGameWindow(state, "vaulter-level-window", "Vaulter level benchmark", &data);
  if (!window) return;
  {
    engine::Runtime rt;
    engine::ScriptedHost host;
    engine::RenderSystem& rs = bench::AddGameSystems(rt);
    game::EnableAutoplay();
    if (!game::StartLevel(kLevel)) {
      state.SkipWithError("level 4 did not start");
      return;
    }
    // The level loads, the driver starts, the rain fills its volume and the kept shadows settle.
    bench::FrameSplit split;
    bench::FrameTimer timer = bench::TimeFrames(state, *window, rt, 240, kBudgetMs, &split);
    double cpuPerFrame = timer.CpuPerFrameMs();
    double median = timer.MedianMs();
    const auto& s = rs.stats();
    std::printf("level %d in a window (LP_NUM_THREADS=%s, %dx MSAA): median frame %.2f ms against a %.1f ms budget%s; "
                "%.1f ms of CPU over all threads per frame; %d draws (%d triangles, %d of them far scenery), %d particles, "
                "%d shadow draws (%d triangles), %d sky bakes, %d hand-offs to the rasteriser in the last frame\n",
                kLevel, std::getenv("LP_NUM_THREADS"), window->samples(), median, kBudgetMs,
                median <= kBudgetMs ? "" : "  <-- OVER BUDGET", cpuPerFrame, s.drawCalls, s.triangles,
                s.sceneryTriangles, s.particles, s.shadowDrawCalls, s.shadowTriangles, s.skyBakes, s.handOffs);
    split.Print();
    bench::PrintUiFigures(rt);
    game::DisableAutoplay();
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_Level4InWindow)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
