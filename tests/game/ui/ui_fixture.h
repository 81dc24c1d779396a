// A runtime with a scripted host, a live receiver, a 1280x720 screen and an asset folder of its own (the real
// canvas template plus whatever panel templates a test writes).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "game/host/client_ide_message.h"

namespace game::testing {

namespace fs = std::filesystem;

class UITest : public ::testing::Test {
 protected:
  UITest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
  }
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vaulter-ui-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "UI");
    fs::copy_file(fs::path(VAULTER_ASSET_DIR) / "UI" / "Canvas.json", dir / "assets" / "UI" / "Canvas.json");
    engine::Resources::SetAssetRoot((dir / "assets").string());
    engine::Resources::ClearCache();
    engine::Application::SetPersistentDataPath((dir / "data").string());
    engine::Input::SetScreenSize({1280, 720});
    receiver = engine::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    host.ClearCalls();
  }
  void TearDown() override {
    rt.Clear();
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    engine::Resources::ClearCache();
    fs::remove_all(dir);
  }

  /// Writes assets/<path>.json of this test's asset folder.
  void WriteAsset(const std::string& path, const std::string& json) {
    fs::path p = dir / "assets" / (path + ".json");
    fs::create_directories(p.parent_path());
    std::ofstream(p) << json;
  }
  void Frame(double realDt = 1.0 / 60.0) { rt.RunFrame(realDt); }
  /// Runs frames of 1/60 s real time until `seconds` have passed.
  void Run(double seconds) { rt.Advance(seconds, 1.0 / 60.0); }

  fs::path dir;
  engine::Runtime rt;
  engine::ScriptedHost host;
  ClientIdeMessage* receiver = nullptr;
};

}  // namespace game::testing
