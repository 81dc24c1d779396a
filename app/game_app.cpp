#include "app/game_app.h"
#include "app/script_runner.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/core/data_folder_lock.h"
#include "engine/core/frame_pacer.h"
#include "engine/render/gl_driver_preload.h"
#include "engine/render/overlay_camera_pass.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_render_system.h"
#include "engine/vehicle/autopilot.h"
#include "game/level/start_scene.h"
#include "game/state/level_catalog.h"
#include "game/track/autoplay_run.h"
#include "hostapp/desktop_host.h"

namespace app {

namespace {
constexpr double kSimulatedFrame = 1.0 / 60.0;

void ApplyServices(const Options& o) {
  if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
  if (o.lang == "zh") engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
  if (o.lang == "en") engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  if (o.seed) engine::Random::InitState(*o.seed);
  // Headless runs are for machines: keep standard error for what they print, the log file has every line.
  if (o.headless) engine::Debug::SetEchoToStderr(false);
}

bool StartFirstScene(const Options& o) {
  if (!o.scene.empty()) return engine::SceneManager::LoadScene(o.scene);
  if (o.level > 0) {
    if (!game::LevelCatalog::Exists(o.level)) {
      std::fprintf(stderr, "vaulter: there is no level %d (the levels are %s)\n", o.level,
                   game::LevelCatalog::Describe().c_str());
      return false;
    }
    // Straight into a level, but with what the start scene gives every run: the save record, language, music and
    // the host's receiver, so the run is the one a player would see and its result is kept.
    std::string error;
    if (!game::StartScene::BootPersistentObjects(&error)) {
      std::fprintf(stderr, "vaulter: %s\n", error.c_str());
      return false;
    }
    return game::StartLevel(o.level);
  }
  return engine::SceneManager::LoadScene(0);
}

/// The host the game talks to: the embedded desktop host, or (for automation) a scripted one.
struct HostChoice {
  std::unique_ptr<hostapp::DesktopHost> desktop;
  std::unique_ptr<engine::ScriptedHost> scripted;
};

HostChoice MakeHost(const Options& o) {
  HostChoice h;
  if (o.host == "scripted") {
    h.scripted = std::make_unique<engine::ScriptedHost>();
    engine::HostActivity::SetCurrent(h.scripted.get());
    return h;
  }
  hostapp::DesktopHost::Settings s;
  s.video = hostapp::ParseVideoMode(o.hostVideo).value_or(hostapp::VideoMode::Interactive);
  s.askConsent = !o.headless;  // a headless run has nobody to accept the privacy policy
  h.desktop = std::make_unique<hostapp::DesktopHost>(s);
  return h;
}

/// Platform systems every run has (a run that will open a window hears its sounds).
void InstallSystems(engine::Runtime& rt, bool heard) {
  rt.System<engine::ui::EventSystem>();
  rt.System<engine::TweenManager>();
  rt.System<engine::AudioSystem>().Open(heard);
}

/// The renderers, once the window and its GL context exist.
void InstallRenderers(engine::Runtime& rt) {
  rt.System<engine::RenderSystem>();
  rt.System<engine::ui::UIRenderSystem>();
  rt.System<engine::OverlayCameraPass>();  // 3D pictures inside panels (the car shop's stand)
}

/// The usual start in a window (no scene, level, script or screenshot asked for): its first frames run before the
/// window opens, while the GL driver loads on a worker (StartScene::RunFramesBeforeWindow).
bool BootsBeforeWindow(const Options& o) {
  return !o.headless && o.scene.empty() && o.level <= 0 && o.script.empty() && o.screenshot.empty();
}

bool StopAt(const Options& o, double elapsed, int frame) {
  if (o.seconds > 0 && elapsed + 1e-9 >= o.seconds) return true;
  if (!o.screenshot.empty() && frame >= o.frames) return true;
  return false;
}
}  // namespace

int RunGame(const Options& o) {
  if (!o.headless) engine::Window::PrepareProcess();  // before the first thread starts
  ApplyServices(o);
  // Before anything writes to the data folder (the log included): one copy of the game per folder.
  std::string lockError;
  auto folderLock = engine::DataFolderLock::Acquire(engine::Application::persistentDataPath(), &lockError);
  if (!folderLock) {
    std::fprintf(stderr, "vaulter: %s\n", lockError.c_str());
    return 3;
  }
  const bool bootFirst = BootsBeforeWindow(o);
  if (bootFirst) engine::GlDriverPreload::Start();
  // The window outlives the runtime: the renderers release their GL objects while its context still exists.
  std::unique_ptr<engine::Window> window;
  auto openWindow = [&] {
    std::string error;
    window = engine::Window::Open(o.width, o.height, "Vaulter", &error);
    if (!window) std::fprintf(stderr, "vaulter: cannot open the window (%s); try --headless\n", error.c_str());
    return window != nullptr;
  };
  if (!o.headless) {
    if (o.scene.empty() && o.level <= 0) game::StartScene::DecodeStartPicturesAhead();  // beside the window's start
    if (!bootFirst && !openWindow()) return 1;
  }
  if (!window) engine::Input::SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
  engine::Runtime runtime;
  if (!o.now.empty()) {
    auto start = engine::DateTime::TryParse(o.now);
    if (!start) {
      std::fprintf(stderr, "vaulter: --now \"%s\" is not \"YYYY-MM-DD HH:MM:SS\"\n", o.now.c_str());
      return 2;
    }
    runtime.SetWallClock(*start);
  } else if (o.headless || !o.script.empty()) {
    runtime.SetWallClock(engine::DateTime::Now());
  }

  InstallSystems(runtime, !o.headless);
  if (window) InstallRenderers(runtime);
  HostChoice host = MakeHost(o);
  if (!StartFirstScene(o)) return 2;
  if (bootFirst) {
    game::StartScene::RunFramesBeforeWindow(runtime);
    if (!openWindow()) return 1;
    InstallRenderers(runtime);
  }
  bool engageSceneAutopilot = false;  // once the first scene exists
  if (o.autoplay && o.level > 0) {
    // The built-in driver plays the level: headless it runs to the end and prints the run as one JSON line.
    if (!window && o.script.empty()) {
      int status = game::RunLevelAutoplayHeadless(runtime, o.level, std::cout, o.seconds > 0 ? o.seconds : 600.0);
      engine::HostActivity::SetCurrent(nullptr);
      return status;
    }
    game::EnableAutoplay();
  } else if (o.autoplay) {
    // A scene of the vehicle kit (the test track): the autopilot drives its list of targets.
    if (!window && o.script.empty()) {
      runtime.RunFrame(kSimulatedFrame);  // the requested scene takes effect at the end of this frame
      int status = engine::RunAutoplayHeadless(runtime, std::cout, o.seconds > 0 ? o.seconds : 600.0);
      engine::HostActivity::SetCurrent(nullptr);
      return status;
    }
    engageSceneAutopilot = true;
  }

  if (!o.script.empty()) {
    // A scripted run: the scenario drives the frames on the simulated clock (app/script_runner.h). The frame is
    // shown at the start of the next one, so a screenshot step reads the picture just drawn.
    bool drawn = false;
    ScriptHooks hooks;
    hooks.frame = [&](double dt) {
      if (window) {
        if (drawn) window->Present();
        if (!window->PollEvents()) return false;
      }
      runtime.RunFrame(dt);
      drawn = true;
      return true;
    };
    if (window)
      hooks.screenshot = [&](const std::string& file, std::string* error) {
        if (window->SaveScreenshot(file)) return true;
        *error = "the picture could not be written";
        return false;
      };
    int status = RunScriptFile(o.script, o.host == "scripted", hooks);
    engine::HostActivity::SetCurrent(nullptr);
    return status;
  }

  // Headless and scripted runs go on the simulated clock as fast as they can; the window runs on real time, except
  // for screenshots, which are taken on the simulated clock so that frame N always shows the same moment.
  bool simulated = !window || !o.screenshot.empty() || !o.script.empty();
  engine::FramePacer pacer(window ? window->refreshRate() : 60);
  double elapsed = 0;
  int frame = 0;
  auto last = std::chrono::steady_clock::now();
  while (!runtime.quitRequested()) {
    if (window && !window->PollEvents()) break;
    double dt = kSimulatedFrame;
    if (!simulated) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    runtime.RunFrame(dt);
    if (engageSceneAutopilot) {
      engine::EngageSceneAutopilot();
      engageSceneAutopilot = false;
    }
    elapsed += dt;
    ++frame;
    if (window) {
      if (!o.screenshot.empty() && frame == o.frames && !window->SaveScreenshot(o.screenshot)) return 1;
      window->Present();
      // No faster than the display shows frames, but awake for what is due on real time (the bars' steps).
      if (!simulated)
        pacer.Pace(engine::FramePacer::Seconds(last) + runtime.SecondsUntilDue());
    }
    if (StopAt(o, elapsed, frame)) break;
  }
  engine::HostActivity::SetCurrent(nullptr);
  return 0;
}

}  // namespace app
