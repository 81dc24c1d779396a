// The real game in a test: the packaged scenes and templates, a scripted host, a fresh data folder, a 1280x720
// screen and the simulated clocks (frame time and the wall clock, which starts at 2024-05-01 12:00:00).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/host/language.h"
#include "game/state/brawn_manager.h"
#include "game/state/m_constants.h"
#include "game/ui/ui_manager.h"

namespace game::testing {

// Much of what the game uses is static and outlives a test, so SetUp puts each such value back to
// a known one instead of relying on the test before. Derived fixtures that override SetUp must
// call this one first.
class GameTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  GameTest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
  }
  void SetUp() override {
    namespace fs = std::filesystem;
    // The process id and test name give each test its own folder, also when several test processes
    // run at once.
    dataDir = (fs::temp_directory_path() /
               ("vaulter-game-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    // A run that ended before TearDown may have left a folder of the same name.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    engine::SceneManager::ReloadBuildList();
    engine::Application::SetPersistentDataPath(dataDir);
    engine::PlayerPrefs::DeleteAll();
    engine::Input::SetScreenSize({1280, 720});
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::InitState(7);
    engine::VehicleSettings::Reset();
    CurrentLanguage::value = Language::English;
    BrawnManager::ResetInstance();
    MConstants::CurrentLevelNumber = 7;
    MConstants::CurrentGameMode = GAME_MODES::LEVEL;
    rt.SetWallClock(start);
    rt.System<engine::ui::EventSystem>();
    rt.System<engine::TweenManager>();
  }
  void TearDown() override {
    // The scene objects go first, while the manager and the data folder are still there.
    rt.Clear();
    BrawnManager::ResetInstance();
    std::filesystem::remove_all(dataDir);
  }

  void Frame(double dt = kFrame) { rt.RunFrame(dt); }
  // Simulated seconds, cut into steps of kFrame: Run(0.5) covers about 30 frames.
  void Run(double seconds) { rt.Advance(seconds, kFrame); }
  /// Runs frames until `done` holds; false when it did not within `limit` seconds.
  bool RunUntil(const std::function<bool()>& done, double limit = 10) {
    // The condition is tested before each frame, so one that already holds runs none. The limit
    // counts simulated time, about 600 frames for the default 10 seconds.
    for (double t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      Frame();
    }
    // The loop ends on a frame, whose effect has not been tested yet.
    return done();
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
  // The text must match in full. The calls are copied, so the result stays valid after the host's
  // list is cleared.
  std::vector<engine::ScriptedHost::HostCall> Calls(const std::string& method, const std::string& text) const {
    std::vector<engine::ScriptedHost::HostCall> out;
    for (auto& c : host.CallsTo(method))
      if (c.text == text) out.push_back(c);
    return out;
  }

  const engine::DateTime start{2024, 5, 1, 12, 0, 0};
  std::string dataDir;
  engine::Runtime rt;
  engine::ScriptedHost host;
};

}  // namespace game::testing
