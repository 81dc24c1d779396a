// A fresh runtime, data folder and wallet for each save-state test, with the log captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "game/state/brawn_manager.h"
#include "game/state/m_constants.h"

namespace game {

// Gives each test its own data folder, runtime and log capture, and resets the static game state
// that would otherwise leak from one test to the next. The file helpers read and write raw bytes,
// so a test can plant or inspect a save without going through the code it checks.
class StateFixture : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::Debug::Capture> log;
  std::string dataDir;

  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep test processes running side by side out of
    // each other's folders.
    dataDir = (std::filesystem::temp_directory_path() /
               ("vaulter-state-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid())))
                  .string();
    std::filesystem::remove_all(dataDir);
    // Set before the runtime is created, so nothing started by it can see another data path.
    engine::Application::SetPersistentDataPath(dataDir);
    rt = std::make_unique<engine::Runtime>();
    log = std::make_unique<engine::Debug::Capture>();
    BrawnManager::ResetInstance();
    MConstants::CurrentLevelNumber = 7;
  }

  void TearDown() override {
    // Torn down in the reverse order of SetUp, with the folder removed last, once the runtime is
    // gone.
    log.reset();
    rt.reset();
    BrawnManager::ResetInstance();
    std::filesystem::remove_all(dataDir);
  }

  std::string Data(const std::string& name) const { return dataDir + "/" + name; }

  // A file that cannot be opened reads as an empty string, so check existence separately where
  // that matters.
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  static void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
  }
  /// Files of the data folder whose names start with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
      const std::string n = e.path().filename().string();
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    }
    // directory_iterator gives no fixed order, and callers pick files by index.
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace game
