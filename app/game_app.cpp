#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/core.h"

namespace app {

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;

bool ApplyServices(const Options& o) {
  if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
  if (o.lang == "zh") engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
  if (o.lang == "en") engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  if (o.seed) engine::Random::InitState(*o.seed);
  return true;
}

bool StartFirstScene(const Options& o) {
  if (!o.scene.empty()) return engine::SceneManager::LoadScene(o.scene);
  return engine::SceneManager::LoadScene(0);
}
}  // namespace

int RunGame(const Options& o) {
  ApplyServices(o);
  engine::Runtime runtime;
  if (!o.now.empty()) {
    auto start = engine::DateTime::TryParse(o.now);
    if (!start) {
      std::fprintf(stderr, "vaulter: --now \"%s\" is not \"YYYY-MM-DD HH:MM:SS\"\n", o.now.c_str());
      return 2;
    }
    runtime.SetWallClock(*start);
  } else if (o.headless) {
    runtime.SetWallClock(engine::DateTime::Now());
  }
  engine::Input::SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
  if (!StartFirstScene(o)) return 2;

  // The main loop: headless runs go as fast as they can on the simulated clock.
  double elapsed = 0;
  while (!runtime.quitRequested()) {
    runtime.RunFrame(kHeadlessFrame);
    elapsed += kHeadlessFrame;
    if (o.seconds > 0 && elapsed + 1e-9 >= o.seconds) break;
  }
  return 0;
}

}  // namespace app
