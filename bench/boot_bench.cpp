// From start-up to an interactive hub (the main panel shown): in a window under a private Xvfb with Mesa's software
// renderer, on real time, and headless on the simulated clock. Budgets: 1.2 s in the window (the start bar alone
// fills in 1.0 s), 0.15 s headless. Measured from before the window opens (or the runtime starts) to the first
// frame with the main panel; the process's own start (loading the program and its libraries) comes on top.
//
//   build/bin/boot_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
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
#include "game/ui/ui_manager.h"

namespace {

constexpr double kWindowBudget = 1.2, kHeadlessBudget = 0.15;

std::string FreshDataDir(const char* tag) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("vaulter-boot-") + tag + "-" +
                                                        std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

/// Seconds from `t0` until the hub's main panel is up, running frames on real time (window) or on the simulated
/// clock; negative when it did not come within 600 frames.
double BootToHub(bool window, std::chrono::steady_clock::time_point t0, engine::Window* w) {
  engine::Runtime rt;
  engine::ScriptedHost host;
  rt.System<engine::ui::EventSystem>();
  rt.System<engine::TweenManager>();
  rt.System<engine::AudioSystem>().Open(false);
  if (window) {
    rt.System<engine::RenderSystem>();
    rt.System<engine::ui::UIRenderSystem>();
  }
  engine::SceneManager::LoadScene(0);
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 600; ++frame) {
    double dt = 1.0 / 30.0;
    if (window) {
      auto now = std::chrono::steady_clock::now();
      dt = frame == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
      last = now;
      w->PollEvents();
    }
    rt.RunFrame(dt);
    if (window) w->Present();
    if (game::UIManager::Instance().GetPanel("MainPanel"))
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  return -1;
}

void Setup(const std::string& dataDir) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  engine::SceneManager::ReloadBuildList();
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Input::SetScreenSize({1280, 720});
}

void BM_BootHeadless(benchmark::State& state) {
  const std::string data = FreshDataDir("headless");
  Setup(data);
  double s = -1;
  for (auto _ : state) s = BootToHub(false, std::chrono::steady_clock::now(), nullptr);
  std::filesystem::remove_all(data);
  state.counters["seconds"] = s;
  std::printf("headless: hub after %.3f s (budget <= %.2f)%s\n", s, kHeadlessBudget,
              s >= 0 && s <= kHeadlessBudget ? "" : "  <-- OVER BUDGET");
}
BENCHMARK(BM_BootHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BootInWindow(benchmark::State& state) {
  auto xvfb = bench::PrivateDisplay(state);
  if (!xvfb) return;
  const std::string data = FreshDataDir("window");
  Setup(data);
  double s = -1;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string error;
    auto window = engine::Window::Open(1280, 720, "Vaulter boot benchmark", &error);
    if (!window) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
    s = BootToHub(true, t0, window.get());
  }
  std::filesystem::remove_all(data);
  state.counters["seconds"] = s;
  std::printf("window: hub after %.3f s (budget <= %.2f)%s\n", s, kWindowBudget,
              s >= 0 && s <= kWindowBudget ? "" : "  <-- OVER BUDGET");
}
BENCHMARK(BM_BootInWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
