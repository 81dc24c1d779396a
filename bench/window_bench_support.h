// What the window benchmarks share: a private Xvfb display for the process, and frame timing (the median wall time
// of a frame and the CPU time per frame over all threads, the software renderer's workers included).
#pragma once

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_render_system.h"
#include "tests/engine/render/xvfb_session.h"

namespace bench {

/// A 1280×720 Xvfb this process draws on, or null after marking the benchmark skipped with the reason.
inline std::unique_ptr<engine::testing::XvfbSession> PrivateDisplay(benchmark::State& state) {
  std::string why;
  auto xvfb = engine::testing::XvfbSession::Start(1280, 720, &why);
  if (!xvfb) {
    state.SkipWithError(why.c_str());
    return nullptr;
  }
  xvfb->UseInThisProcess();
  return xvfb;
}

/// The game's assets, a fresh data folder named after `name` and this process, and a 1280×720 window without vsync,
/// as a window benchmark plays in them (the folder in `data`, for the benchmark to remove); null after marking the
/// benchmark skipped with the reason.
inline std::unique_ptr<engine::Window> OpenGameWindow(benchmark::State& state, const std::string& name,
                                                      const std::string& title, std::filesystem::path* data) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  *data = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(*data);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  engine::SceneManager::ReloadBuildList();
  engine::Application::SetPersistentDataPath(data->string());
  std::string error;
  auto window = engine::Window::Open(1280, 720, title, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return nullptr;
  }
  window->SetVsync(false);
  return window;
}

/// What VAULTER_BENCH_OFF names (a comma-separated list of shadows, opaque, scenery, sky, transparent, particles
/// and ui) is left out of every frame, to measure what each part of the frame costs. Unknown names are reported.
struct PartsOff {
  unsigned passes = 0;  // engine::RenderSystem::Pass bits
  bool ui = false;
  std::string names;
};
inline PartsOff PartsOffFromEnvironment() {
  PartsOff off;
  const char* env = std::getenv("VAULTER_BENCH_OFF");
  if (!env) return off;
  const std::pair<const char*, unsigned> kNames[] = {
      {"shadows", engine::RenderSystem::kShadows}, {"opaque", engine::RenderSystem::kOpaque},
      {"scenery", engine::RenderSystem::kScenery}, {"sky", engine::RenderSystem::kSky},
      {"transparent", engine::RenderSystem::kTransparent}, {"particles", engine::RenderSystem::kParticles}};
  std::string list = env;
  for (size_t at = 0; at <= list.size();) {
    size_t comma = std::min(list.find(',', at), list.size());
    std::string name = list.substr(at, comma - at);
    at = comma + 1;
    if (name.empty()) continue;
    bool known = name == "ui";
    off.ui = off.ui || known;
    for (const auto& [n, bit] : kNames)
      if (name == n) {
        off.passes |= bit;
        known = true;
      }
    if (!known) {
      std::fprintf(stderr, "VAULTER_BENCH_OFF: no part of the frame is called \"%s\"\n", name.c_str());
      continue;
    }
    off.names += (off.names.empty() ? "" : ",") + name;
  }
  return off;
}

/// The systems a level needs to run and be drawn, in the order the game adds them, less the parts of the frame
/// VAULTER_BENCH_OFF leaves out; the renderer, for its figures.
inline engine::RenderSystem& AddGameSystems(engine::Runtime& rt) {
  const PartsOff off = PartsOffFromEnvironment();
  rt.System<engine::ui::EventSystem>();
  rt.System<engine::TweenManager>();
  rt.System<engine::AudioSystem>().Open(false);
  engine::RenderSystem& rs = rt.System<engine::RenderSystem>();
  rs.SetPassesOff(off.passes);
  if (!off.ui) rt.System<engine::ui::UIRenderSystem>();
  if (!off.names.empty()) std::printf("left out of every frame: %s\n", off.names.c_str());
  return rs;
}

class FrameTimer {
 public:
  FrameTimer() : cpu0_(CpuMs()) {}
  /// Runs one frame and records its wall time.
  template <class F>
  void Time(F&& frame) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  double MedianMs() const {
    if (ms_.empty()) return 0;
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
  /// CPU over all threads since the timer was made, per recorded frame: steadier than wall time on a busy machine,
  /// and what the frame would cost on idle cores.
  double CpuPerFrameMs() const { return ms_.empty() ? 0 : (CpuMs() - cpu0_) / static_cast<double>(ms_.size()); }

 private:
  static double CpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
  }
  double cpu0_;
  std::vector<double> ms_;
};

/// Draws `warmup` frames of 1/60 s, then one timed frame per benchmark iteration (the GPU work finished with
/// glFinish before the swap), and sets the counters every window benchmark reports.
inline FrameTimer TimeFrames(benchmark::State& state, engine::Window& window, engine::Runtime& rt, int warmup,
                             double budgetMs) {
  auto frame = [&] {
    window.PollEvents();
    rt.RunFrame(1.0 / 60.0);
    glFinish();
    window.Present();
  };
  for (int i = 0; i < warmup; ++i) frame();
  FrameTimer timer;
  for (auto _ : state) timer.Time(frame);
  state.counters["median_ms"] = timer.MedianMs();
  state.counters["budget_ms"] = budgetMs;
  state.counters["process_cpu_ms"] = timer.CpuPerFrameMs();
  return timer;
}

}  // namespace bench
