// What the window benchmarks share: a private Xvfb display for the process, and frame timing (the median wall time
// of a frame and the CPU time per frame over all threads, the software renderer's workers included).
#pragma once

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/window.h"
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
