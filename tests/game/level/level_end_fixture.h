// A small gameplay scene for the level end: one level, the HUD's outcome side with the real level-end menus
// (assets/Level/GameOverMenu.json and ReviveMenu.json) on a HUD canvas, the save record, the host's receiver, and
// the in-level panel, all on the simulated clock.
#pragma once

#include <string>

#include "engine/ui/canvas.h"
#include "game/host/client_ide_message.h"
#include "game/level/game_over_menu_manager.h"
#include "game/level/revive_menu_manager.h"
#include "game/panels/game_panel.h"
#include "game/state/player_data_controller.h"
#include "game/state/record_file.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {

class LevelEndTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    engine::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
    MakeLevel({100, true, false});
    // An earlier run was won and left its flag behind: this run's HUD must start from a clean slate.
    MConstants::isPlayerWin = true;
    // Whichever level number a test plays, it is this level with its 100 s clock.
    levels->Levels.assign(7, level);
    MakeHud();
    hudCanvas = engine::GameObject::Create("HudCanvas", true);
    hudCanvas->AddComponent<engine::ui::Canvas>()->sortingOrder = 5;
    auto* scaler = hudCanvas->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    engine::GameObject* menuObj = engine::Instantiate(engine::Resources::Load("Level/GameOverMenu"), &hudCanvas->transform());
    ASSERT_NE(menuObj, nullptr);
    gameOver = menuObj->GetComponent<GameOverMenuManager>();
    engine::GameObject* reviveObj = engine::Instantiate(engine::Resources::Load("Level/ReviveMenu"), &hudCanvas->transform());
    ASSERT_NE(reviveObj, nullptr);
    revive = reviveObj->GetComponent<ReviveMenuManager>();
    loadingOverlay = engine::GameObject::Create("Loading", true);
    loadingOverlay->SetActive(false);
    hud->gameOverMenu = menuObj;
    hud->reviveMenu = reviveObj;
    hud->loading = loadingOverlay;
    gamePanel = UIManager::Instance().ShowPanel<GamePanel>();
    Frame();
    host.ClearCalls();
  }

  PlayerDataSerializeable& Data() { return PlayerDataController::Instance->playerData; }
  /// The record as the save file holds it.
  PlayerDataSerializeable Saved() {
    PlayerDataSerializeable out;
    std::string error;
    EXPECT_TRUE(record_file::Read(PlayerDataController::Instance->FilePath(), out, &error)) << error;
    return out;
  }
  /// The player is on level n of the classic list with `unlocked` levels unlocked, the front end agreeing.
  void OnLevel(int n, int unlocked) {
    MConstants::CurrentLevelNumber = n;
    Data().currentSelectLevel = n;
    Data().LastUnlockedLevel = unlocked;
    if (static_cast<int>(Data().StarsList.size()) < n) Data().StarsList.resize(static_cast<size_t>(n));
  }
  /// The run ends with this result after `secondsDriven` on the level's 100 s clock.
  void EndRun(bool won, float secondsDriven = 10) {
    timer->time = secondsDriven;
    MConstants::isPlayerWin = won;
    hud->GameOverByNoRevive();
  }
  static bool IsOpen(const std::string& panel) { return UIManager::Instance().GetPanel(panel) != nullptr; }

  engine::GameObject* hudCanvas = nullptr;
  engine::GameObject* loadingOverlay = nullptr;
  GameOverMenuManager* gameOver = nullptr;
  ReviveMenuManager* revive = nullptr;
  GamePanel* gamePanel = nullptr;
};

}  // namespace game::testing
