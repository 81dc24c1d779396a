// vaulter-soak: hours of random play on the simulated clock, then a check of every file it left.
//
//   vaulter-soak --hours 10 --data-dir /tmp/soak [--seed 1]
//
// Prints one JSON line per simulated hour ({"hour", "rssMB", "heapMB", "heldMB", "keptFreeMB", "trimmedRssMB", "steps",
// "refused", "scenes"}) and a last line with the peak memory, the growth of the resident memory from the end of the
// first hour to the end (and of what the allocator has out, "heldGrowth"), and the file problems found. Exit status 0
// when the files are sane and the resident memory stayed flat (within 5 % after the first hour), 1 otherwise.
// Resident memory is what the player's system sees; heldMB (heap in use plus the blocks mapped on their own) tells a
// leak from free memory the allocator keeps (keptFreeMB), and trimmedRssMB is the resident memory once that is handed
// back. The game hands it back at every scene change, so the resident figure follows what the game holds.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <streambuf>

#include "app/script_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "game/track/autoplay_run.h"
#include "tools/soak/soak_play.h"

namespace {
// Everything the run prints (state lines, host calls) goes nowhere: a string would grow for the whole run.
struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Random play for hours on the simulated clock, then a check of the files", "vaulter-soak"};
  double hours = 1;
  std::string dataDir;
  unsigned seed = 1;
  cli.add_option("--hours", hours, "simulated hours of play")->check(CLI::Range(0.01, 1000.0));
  cli.add_option("--data-dir", dataDir, "the data folder (saves, preferences, log)")->required();
  cli.add_option("--seed", seed, "seed of the random play");
  CLI11_PARSE(cli, argc, argv);

  engine::Debug::SetEchoToStderr(false);
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Random::InitState(static_cast<int>(seed));
  engine::Input::SetScreenSize({1280, 720});
  NullBuffer nothing;
  std::ostream quiet(&nothing);
  int finalStatus = 0;
  double firstHourMB = 0, lastMB = 0;
  double firstHourHeldMB = 0, lastHeldMB = 0;
  double peakSeenMB = 0;  // the kernel's high-water mark can trail the samples  // what the allocator has out, beside what the system counts
  long steps = 0;
  int restarts = 0;
  std::map<std::string, int> scenes;  // how often each scene was entered
  soak::SoakPlay play(seed);
  engine::SceneManager::AddSceneLoaded([&](const engine::Scene& scene) { ++scenes[scene.name]; });
  int hour = 0;
  double played = 0;  // simulated seconds, over every launch
  // A player who quits starts the game again on the same folder: each launch is a fresh runtime.
  while (played < hours * 3600.0) {
    engine::Runtime runtime;
    runtime.SetWallClock(engine::DateTime(2026, 5, 1, 12, 0, 0).AddSeconds(played));
    runtime.System<engine::ui::EventSystem>();
    runtime.System<engine::TweenManager>();
    runtime.System<engine::AudioSystem>().Open(false);
    app::PrintingHost host(quiet);
    if (!engine::SceneManager::LoadScene(0)) return 1;
    app::ScriptHooks hooks;
    hooks.out = &quiet;
    hooks.err = &quiet;
    while (played + engine::Time::realtimeSinceStartup() < hours * 3600.0 && !runtime.quitRequested()) {
      const app::ScriptStep step = play.NextStep();
      if (app::RunScript({step}, hooks) != 0) ++play.refused;
      ++steps;
      if (played + engine::Time::realtimeSinceStartup() >= (hour + 1) * 3600.0) {
        ++hour;
        lastMB = soak::ResidentMB();
        lastHeldMB = soak::HeldMB();
        peakSeenMB = std::max(peakSeenMB, lastMB);
        if (hour == 1) {
          firstHourMB = lastMB;
          firstHourHeldMB = lastHeldMB;
        }
        std::cout << nlohmann::json{{"hour", hour}, {"rssMB", lastMB}, {"heapMB", soak::HeapInUseMB()},
                                    {"heldMB", lastHeldMB}, {"keptFreeMB", soak::KeptFreeMB()},
                                    {"trimmedRssMB", soak::TrimmedResidentMB()}, {"steps", steps},
                                    {"refused", play.refused}, {"scenes", scenes}}
                  << std::endl;
      }
    }
    played += engine::Time::realtimeSinceStartup();
    game::DisableAutoplay();
    if (runtime.quitRequested()) ++restarts;
  }
  std::vector<std::string> problems = soak::CheckFiles(dataDir);
  const double growth = firstHourMB > 0 ? (lastMB - firstHourMB) / firstHourMB : 0;
  const bool flat = hours < 2 || growth <= 0.05;
  if (!problems.empty() || !flat) finalStatus = 1;
  std::cout << nlohmann::json{{"hours", hours},          {"peakMB", std::max(peakSeenMB, soak::PeakResidentMB())},
                              {"firstHourMB", firstHourMB}, {"lastMB", lastMB},
                              {"growth", growth},        {"flat", flat},
                              {"heldGrowth", firstHourHeldMB > 0 ? (lastHeldMB - firstHourHeldMB) / firstHourHeldMB : 0},
                              {"steps", steps},          {"refused", play.refused},
                              {"restarts", restarts},    {"scenes", scenes},
                              {"problems", problems}}
            << std::endl;
  return finalStatus;
}
