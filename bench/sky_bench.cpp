// The sky alone under a private Xvfb with Mesa's software renderer at 1280×720 on four threads: a camera with
// nothing in front of it, so every pixel of the frame is sky (a floating-track level shows sky over half of its
// frame). It prints the CPU per frame over all threads of a frame cleared to a plain colour and of the same frame
// with the level sky ("Sky/snow", level 4's) drawn; the difference is what the sky costs when it fills the screen.
// Budget: the whole-screen sky within an eighth of what a frame has at 60 fps on four cores (4 × 16.7 ms / 8 =
// 8.3 ms of CPU). Timed on its own (between two glFinish), the sky over the whole screen took about 17 ms of CPU
// when it looked the panorama up per pixel and about 12.5 ms from the cube map, on a machine at a load average of
// 45 on 15 cores; a texture lookup is most of it on a software renderer.
//
//   build/bin/sky_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/window_bench_support.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace {

constexpr double kBudgetMs = 4 * 16.7 / 8;
const bool kFourThreads = ::setenv("LP_NUM_THREADS", "4", 0) == 0;

// CPU per frame of the plain frame, kept for the sky run that follows it.
double g_clearedCpuMs = 0;

void BM_WholeScreenSky(benchmark::State& state) {
  const bool sky = state.range(0) != 0;
  auto xvfb = bench::PrivateDisplay(state);
  if (!xvfb) return;
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  std::string error;
  auto window = engine::Window::Open(1280, 720, "Vaulter sky benchmark", &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  window->SetVsync(false);
  {
    engine::Runtime rt;
    rt.System<engine::RenderSystem>();
    engine::GameObject* camObj = engine::GameObject::Create("Camera");
    camObj->transform().eulerAngles({-12, 30, 0});  // the horizon low in the frame, as a driving camera sees it
    engine::Camera* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = sky ? engine::CameraClearFlags::Skybox : engine::CameraClearFlags::SolidColor;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().eulerAngles({38, 120, 0});
    sun->AddComponent<engine::Light>();
    auto* settings = engine::GameObject::Create("Environment")->AddComponent<engine::RenderSettings>();
    settings->SetSky("Sky/snow");
    bench::FrameTimer timer = bench::TimeFrames(state, *window, rt, 30, kBudgetMs);
    const double cpu = timer.CpuPerFrameMs();
    if (!sky) {
      g_clearedCpuMs = cpu;
      std::printf("cleared frame: %.2f ms of CPU over all threads per frame (median %.2f ms)\n", cpu,
                  timer.MedianMs());
    } else {
      const double cost = cpu - g_clearedCpuMs;
      std::printf("sky over the whole screen: %.2f ms of CPU per frame (%.2f with the sky, %.2f cleared), against a "
                  "%.1f ms budget%s\n",
                  cost, cpu, g_clearedCpuMs, kBudgetMs, cost <= kBudgetMs ? "" : "  <-- OVER BUDGET");
      state.counters["sky_cpu_ms"] = cost;
    }
  }
}
// The plain frame first: the sky run subtracts it.
BENCHMARK(BM_WholeScreenSky)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
