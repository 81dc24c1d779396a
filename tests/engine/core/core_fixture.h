// A fresh runtime, data folder and (optionally) asset folder for each core test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/core/core.h"

namespace engine {

// The runtime is held by pointer so that SetUp can build it after the data path is set, and
// TearDown can destroy it while that folder still exists.
class CoreFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;
  std::string dataDir;

  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    dataDir = TempDir("data");
    Application::SetPersistentDataPath(dataDir);
    rt = std::make_unique<Runtime>();
  }
  void TearDown() override {
    rt.reset();
    // The asset root is process-wide, so it is put back for the next test; the build list is
    // reloaded after it, in the same order as in MakeAssets.
    Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    SceneManager::ReloadBuildList();
    std::filesystem::remove_all(dataDir);
  }

  // Clears whatever already lies at the path, so the caller starts with an empty folder.
  static std::string TempDir(const std::string& tag) {
    auto base = std::filesystem::temp_directory_path() /
                ("vaulter-" + tag + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(&tag)));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base.string();
  }

  /// Writes files into a new asset folder and makes it the resource root.
  std::string MakeAssets(const std::map<std::string, std::string>& files) {
    // Keys are paths relative to the new folder; "levels/a.json" also creates levels.
    std::string dir = TempDir("assets");
    for (auto& [rel, text] : files) {
      auto p = std::filesystem::path(dir) / rel;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p) << text;
    }
    Resources::SetAssetRoot(dir);
    SceneManager::ReloadBuildList();
    return dir;
  }
};

}  // namespace engine
