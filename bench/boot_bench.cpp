// From start-up to an interactive hub (the main panel shown): in a window under a private Xvfb with Mesa's software
// renderer, on real time, and headless on the simulated clock. Budgets: 1.2 s in the window (the start bar alone
// fills in 1.0 s), 0.15 s headless. "Window boot" and "headless" are measured inside this process, from the game's
// first step (the window boot in the game's order: the GL driver loading ahead, the first frames before the window
// opens, frames paced to the display as the game paces them) to the first frame with the main panel. They leave out
// the process's own start (loading the program, linking its libraries, static set-up), which a player waits for
// too: the first figure printed is that start, the game's own executable run with --help (median of several runs),
// and the window line adds it to the boot for what a player waits from the launch. The window boot then prints the
// slowest frame of the hub's entrance. Each boot also prints the process's peak memory (resident, the peak reset
// before the boot; in the window the entrance included), against what the game needed before its models,
// navigation meshes and shops grew: about 30 MB headless, 170 MB in the window.
// VAULTER_BOOT_TRACE=1 prints every frame's times on the way.
//
//   build/bin/boot_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/window_bench_support.h"
#include "engine/audio/audio_system.h"
#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/core/frame_pacer.h"
#include "engine/render/gl_driver_preload.h"
#include "engine/render/overlay_camera_pass.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_render_system.h"
#include "game/level/start_scene.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr double kWindowBudget = 1.2, kHeadlessBudget = 0.15;
constexpr double kWindowMemoryMB = 170, kHeadlessMemoryMB = 30;

double g_processStart = -1;  // seconds, from BM_ProcessStart; negative when it was not measured

/// Starts a fresh peak of resident memory (Linux: writing 5 to clear_refs resets VmHWM).
void ResetPeakMemory() {
  ::malloc_trim(0);  // what an earlier boot of this process freed does not count
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

/// Peak resident memory in MB since the last reset (VmHWM), 0 when it cannot be read.
double PeakMemoryMB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb / 1024.0;
}

/// CPU seconds of this thread, or of the whole process (the software renderer's workers included).
double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct CpuUse {
  double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  double thread() const { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0; }
  double process() const { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0; }
};

struct Boot {
  double seconds = -1;           // from t0 to the first frame with the hub's main panel; negative when it did not come
  double cpuThread = 0, cpuProcess = 0;  // CPU seconds used by then
  double slowestEntranceMs = 0;  // window: the slowest frame while the hub makes its entrance (the next 0.5 s)
};

/// `processStart`: seconds of the game's process start to add for the wait from the launch (negative: none).
void Report(benchmark::State& state, const char* what, const Boot& boot, double budget, double mb, double mbBudget,
            double processStart = -1) {
  const double seconds = boot.seconds;
  state.counters["seconds"] = seconds;
  state.counters["peak_mb"] = mb;
  // Wall time swings with the machine's load; the CPU the boot used does not, and the main thread's is the part
  // that cannot overlap the bar.
  std::printf("%s: hub after %.3f s (budget <= %.2f)%s; CPU %.3f s on the main thread, %.3f s in all; peak memory "
              "%.1f MB (before: about %.0f MB)%s\n",
              what, seconds, budget, seconds >= 0 && seconds <= budget ? "" : "  <-- OVER BUDGET", boot.cpuThread,
              boot.cpuProcess, mb, mbBudget, mb <= mbBudget * 1.05 ? "" : "  <-- MORE THAN BEFORE");
  if (processStart >= 0 && seconds >= 0)
    std::printf("%s: with the process start (%.3f s), the hub %.3f s after the launch\n", what, processStart,
                seconds + processStart);
  if (boot.slowestEntranceMs > 0) {
    state.counters["entrance_ms"] = boot.slowestEntranceMs;
    std::printf("%s: the hub's entrance (0.5 s after it is up): slowest frame %.1f ms\n", what,
                boot.slowestEntranceMs);
  }
}

std::string FreshDataDir(const char* tag) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("vaulter-boot-") + tag + "-" +
                                                        std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

/// Seconds from `t0` until the hub's main panel is up, running frames on real time (window) or on the simulated
/// clock (within 600 frames); in the window, then the slowest frame of the hub's entrance (the start panel fading
/// out beneath the hub in the next half second), where a frame that stalls would be seen.
/// With `window`, it is opened as the game opens it: after the boot's first frames (StartScene::
/// RunFramesBeforeWindow); it outlives the runtime, as in the game. Null in `window` afterwards: it did not open
/// (the reason in `error`).
Boot BootToHub(std::unique_ptr<engine::Window>* window, std::chrono::steady_clock::time_point t0, const CpuUse& cpu,
               std::string* error) {
  const bool trace = std::getenv("VAULTER_BOOT_TRACE") != nullptr;
  Boot boot;
  engine::Runtime rt;
  engine::ScriptedHost host;
  rt.System<engine::ui::EventSystem>();
  rt.System<engine::TweenManager>();
  rt.System<engine::AudioSystem>().Open(false);
  engine::SceneManager::LoadScene(0);
  engine::Window* w = nullptr;
  if (window) {
    const int before = game::StartScene::RunFramesBeforeWindow(rt);
    *window = engine::Window::Open(1280, 720, "Vaulter boot benchmark", error);
    if (!*window) return boot;
    w = window->get();
    if (trace)
      std::fprintf(stderr, "%d frames before the window, window open after %.3f s\n", before,
                   Seconds(t0, std::chrono::steady_clock::now()));
    rt.System<engine::RenderSystem>();
    rt.System<engine::ui::UIRenderSystem>();
    rt.System<engine::OverlayCameraPass>();
  }
  engine::FramePacer pacer(w ? w->refreshRate() : 60);
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 600; ++frame) {
    double dt = 1.0 / 30.0;
    if (w) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      w->PollEvents();
    }
    auto f0 = std::chrono::steady_clock::now();
    rt.RunFrame(dt);
    auto f1 = std::chrono::steady_clock::now();
    if (w) w->Present();
    const auto shown = std::chrono::steady_clock::now();
    if (trace)
      std::fprintf(stderr, "frame %d at %.3f s: run %.1f ms, present %.1f ms, scene %s\n", frame, Seconds(t0, f0),
                   1e3 * Seconds(f0, f1), 1e3 * Seconds(f1, shown), engine::SceneManager::GetActiveScene().name.c_str());
    const double at = Seconds(t0, shown);
    if (boot.seconds < 0 && game::UIManager::Instance().GetPanel("MainPanel")) {
      boot.seconds = at;
      boot.cpuThread = cpu.thread();
      boot.cpuProcess = cpu.process();
      if (!w) return boot;
    } else if (boot.seconds >= 0) {
      boot.slowestEntranceMs = std::max(boot.slowestEntranceMs, 1e3 * Seconds(f0, shown));
      if (at > boot.seconds + 0.5) return boot;
    }
    // As the game's window loop: no faster than the display, awake for the bar's steps.
    if (w) pacer.Pace(engine::FramePacer::Seconds(last) + rt.SecondsUntilDue());
  }
  return boot;
}

void Setup(const std::string& dataDir) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  engine::SceneManager::ReloadBuildList();
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Input::SetScreenSize({1280, 720});
}

/// Wall seconds of one run of `argv` (its output thrown away), negative when it could not be started.
double RunOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(t0, std::chrono::steady_clock::now());
}

// The game's own process start, which the boots below do not include: `vaulter --help` loads the program and its
// libraries, runs the static set-up and reads the command line, and stops there.
void BM_ProcessStart(benchmark::State& state) {
  const std::vector<std::string> args = {std::string(VAULTER_BIN_DIR) + "/vaulter", "--help"};
  std::vector<double> runs;
  for (auto _ : state)
    for (int i = 0; i < 15; ++i)
      if (double s = RunOnce(args); s >= 0) runs.push_back(s);
  if (runs.empty()) {
    state.SkipWithError(("cannot run " + args[0] + " --help").c_str());
    return;
  }
  std::sort(runs.begin(), runs.end());
  g_processStart = runs[runs.size() / 2];
  state.counters["seconds"] = g_processStart;
  std::printf("process start (vaulter --help, median of %zu runs): %.3f s (fastest %.3f, slowest %.3f)\n",
              runs.size(), g_processStart, runs.front(), runs.back());
}
BENCHMARK(BM_ProcessStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BootHeadless(benchmark::State& state) {
  const std::string data = FreshDataDir("headless");
  Setup(data);
  Boot boot;
  ResetPeakMemory();
  CpuUse cpu;
  for (auto _ : state) boot = BootToHub(nullptr, std::chrono::steady_clock::now(), cpu, nullptr);
  const double mb = PeakMemoryMB();
  std::filesystem::remove_all(data);
  Report(state, "headless", boot, kHeadlessBudget, mb, kHeadlessMemoryMB);
}
BENCHMARK(BM_BootHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BootInWindow(benchmark::State& state) {
  engine::Window::PrepareProcess();  // as the game's start (no thread of this process is running)
  auto xvfb = bench::PrivateDisplay(state);
  if (!xvfb) return;
  const std::string data = FreshDataDir("window");
  Setup(data);
  Boot boot;
  ResetPeakMemory();
  CpuUse cpu;
  for (auto _ : state) {
    // As the game starts in a window: the GL driver loads on a worker and the start pictures decode on another
    // while the first frames run.
    auto t0 = std::chrono::steady_clock::now();
    engine::GlDriverPreload::Start();
    game::StartScene::DecodeStartPicturesAhead();
    std::unique_ptr<engine::Window> window;
    std::string error;
    boot = BootToHub(&window, t0, cpu, &error);
    if (!window) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
  }
  const double mb = PeakMemoryMB();  // the entrance included: the 3D garage is first drawn there
  std::filesystem::remove_all(data);
  Report(state, "window", boot, kWindowBudget, mb, kWindowMemoryMB, g_processStart);
}
BENCHMARK(BM_BootInWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
