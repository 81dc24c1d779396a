// Panels opened over a running level: the in-level panel is up, the wallet set, and the way out through the
// loading bar can be followed to the scene it loads.
#pragma once

#include <string>

#include "game/panels/game_panel.h"
#include "game/state/brawn_manager.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {

class RunPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
    gamePanel = UIManager::Instance().ShowPanel<GamePanel>();
    ASSERT_NE(gamePanel, nullptr);
    Frame();
    loaded = engine::SceneManager::AddSceneLoaded([this](const engine::Scene& s) { loads.push_back(s.name); });
    host.ClearCalls();
  }
  void TearDown() override {
    engine::SceneManager::RemoveSceneLoaded(loaded);
    PanelTest::TearDown();
  }
  static int Brawns() { return BrawnManager::Instance().Brawns(); }
  static bool IsOpen(const std::string& panel) { return UIManager::Instance().GetPanel(panel) != nullptr; }
  /// Runs until the first scene load after now; its name ("" when none within `limit` seconds).
  std::string NextLoad(double limit = 3) {
    size_t before = loads.size();
    RunUntil([&] { return loads.size() > before; }, limit);
    return loads.size() > before ? loads[before] : "";
  }
  /// The host calls "ADShowNative" with this placement code.
  size_t Placements(const std::string& code) const { return Calls("ADShowNative", code).size(); }

  GamePanel* gamePanel = nullptr;
  std::vector<std::string> loads;
  int loaded = 0;
};

}  // namespace game::testing
