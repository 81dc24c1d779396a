// What the window benchmarks share: a private Xvfb display for the process, and frame timing (the median wall time
// of a frame and the CPU time per frame over all threads, the software renderer's workers included).
#pragma once

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

/// The median of `ms` (0 for none).
inline double Median(std::vector<double> ms) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

/// Where the wall time of a frame goes: the game's update and the GL calls that queue the drawing (vertex work
/// and binning happen here, on the calling thread), waiting for the software renderer's threads to finish the
/// pixels, and handing the frame to the display.
struct FrameSplit {
  std::vector<double> update, finish, present;
  void Print() const {
    std::printf("median split of a frame: update and queueing %.2f ms, finishing the pixels %.2f ms, present %.2f ms\n",
                Median(update), Median(finish), Median(present));
  }
};

/// The UI's share of a frame: its draw calls, the pixels its triangles cover (each one a run of a fragment shader on
/// a software renderer; overlapping layers count once each), and the CPU time over all threads of drawing the UI of
/// the current frame again `repeats` times on its own (finished with glFinish each time).
inline void PrintUiFigures(engine::Runtime& rt, int repeats = 100) {
  engine::ui::UIRenderSystem* ui = rt.FindSystem<engine::ui::UIRenderSystem>();
  if (!ui) {
    std::printf("UI not drawn\n");
    return;
  }
  const auto& v = ui->drawList().vertices();
  const auto& idx = ui->drawList().indices();
  double pixels = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const auto &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    pixels += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  glFinish();
  std::vector<double> each;
  for (int i = 0; i < repeats; ++i) {
    timespec t0, t1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    ui->OnRender();
    glFinish();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    each.push_back(static_cast<double>(t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6);
  }
  std::printf("UI: %d draws, %.2f M pixels covered by its triangles, %.2f ms of CPU over all threads to draw it "
              "(fastest %.2f)\n",
              ui->drawCallsLastFrame(), pixels / 1e6, Median(each), *std::min_element(each.begin(), each.end()));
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
  double MedianMs() const { return Median(ms_); }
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
/// With `split`, each timed frame's parts are recorded there too.
inline FrameTimer TimeFrames(benchmark::State& state, engine::Window& window, engine::Runtime& rt, int warmup,
                             double budgetMs, FrameSplit* split = nullptr) {
  FrameSplit* record = nullptr;
  auto frame = [&] {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    auto t0 = Clock::now();
    window.PollEvents();
    rt.RunFrame(1.0 / 60.0);
    auto t1 = Clock::now();
    glFinish();
    auto t2 = Clock::now();
    window.Present();
    if (record) {
      auto t3 = Clock::now();
      record->update.push_back(ms(t0, t1));
      record->finish.push_back(ms(t1, t2));
      record->present.push_back(ms(t2, t3));
    }
  };
  for (int i = 0; i < warmup; ++i) frame();
  record = split;
  FrameTimer timer;
  for (auto _ : state) timer.Time(frame);
  state.counters["median_ms"] = timer.MedianMs();
  state.counters["budget_ms"] = budgetMs;
  state.counters["process_cpu_ms"] = timer.CpuPerFrameMs();
  return timer;
}

}  // namespace bench
