// Level 4 (the rain, the heaviest scene) in a window under a private Xvfb with Mesa's software renderer at
// 1280×720, the built-in driver at the wheel, llvmpipe held to four threads (LP_NUM_THREADS=4 unless the caller set
// another count). Budget: median frame ≤ 16.7 ms (60 fps). It prints the median wall time of a whole frame (game
// update, culling, drawing the 3D scene and the UI, finished with glFinish, swap) and the CPU time per frame over all
// threads, which is steadier on a busy machine and what the frame costs on idle cores.
//
//   build/bin/level_window_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_render_system.h"
#include "game/track/autoplay_run.h"
#include "tests/engine/render/xvfb_session.h"

namespace {

constexpr double kBudgetMs = 16.7;
constexpr int kLevel = 4;
// Before any GL context exists: Mesa reads it when the first one is made.
const bool kFourThreads = ::setenv("LP_NUM_THREADS", "4", 0) == 0;

double CpuMs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void BM_Level4InWindow(benchmark::State& state) {
  std::string why;
  auto xvfb = engine::testing::XvfbSession::Start(1280, 720, &why);
  if (!xvfb) {
    state.SkipWithError(why.c_str());
    return;
  }
  xvfb->UseInThisProcess();
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  const auto data = std::filesystem::temp_directory_path() / ("vaulter-level-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  engine::SceneManager::ReloadBuildList();
  engine::Application::SetPersistentDataPath(data.string());
  std::string error;
  auto window = engine::Window::Open(1280, 720, "Vaulter level benchmark", &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  window->SetVsync(false);
  {
    engine::Runtime rt;
    engine::ScriptedHost host;
    rt.System<engine::ui::EventSystem>();
    rt.System<engine::TweenManager>();
    rt.System<engine::AudioSystem>().Open(false);
    engine::RenderSystem& rs = rt.System<engine::RenderSystem>();
    rt.System<engine::ui::UIRenderSystem>();
    game::EnableAutoplay();
    if (!game::StartLevel(kLevel)) {
      state.SkipWithError("level 4 did not start");
      return;
    }
    auto frame = [&] {
      window->PollEvents();
      rt.RunFrame(1.0 / 60.0);
      glFinish();
      window->Present();
    };
    // The level loads, the driver starts, the rain fills its volume and the kept shadows settle.
    for (int i = 0; i < 240; ++i) frame();

    std::vector<double> ms;
    double cpu0 = CpuMs();
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      frame();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double cpuPerFrame = ms.empty() ? 0 : (CpuMs() - cpu0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    double median = ms.empty() ? 0 : ms[ms.size() / 2];
    const auto& s = rs.stats();
    state.counters["median_ms"] = median;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["process_cpu_ms"] = cpuPerFrame;
    std::printf("level %d in a window (LP_NUM_THREADS=%s, %dx MSAA): median frame %.2f ms against a %.1f ms budget%s; "
                "%.1f ms of CPU over all threads per frame; %d draws, %d particles, %d shadow draws\n",
                kLevel, std::getenv("LP_NUM_THREADS"), window->samples(), median, kBudgetMs,
                median <= kBudgetMs ? "" : "  <-- OVER BUDGET", cpuPerFrame, s.drawCalls, s.particles,
                s.shadowDrawCalls);
    game::DisableAutoplay();
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_Level4InWindow)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
