/*
 * Builds the level buttons, decides what a click on one does, and starts the chosen level. Clicks
 * arrive in onLevelClick: an unlocked level goes through SelectEnviornMent to LoadLevel, the next
 * locked one through a video to UnlockLevel. The selected level is kept both in the save record
 * and in MConstants::CurrentLevelNumber, and the methods here copy it from the first to the
 * second.
 */
#include "game/menus/level_selection_menu_manager.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/menus/classic_record.h"
#include "game/menus/environment_scene.h"
#include "game/menus/main_menu_manager.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(LevelSelectionMenuManager, menuManger, levelsList, levelButtonTemplate, grid);
REFLECT_METHODS(LevelSelectionMenuManager, SelectEnviornMent, LoadLevel, UnlockLevel);

engine::Ref<LevelSelectionMenuManager> LevelSelectionMenuManager::Instance;

int LevelSelectionMenuManager::LevelFileCount() {
  // Counts upwards from 1 and stops at the first gap: with files 1, 2 and 4 the result is 2.
  int n = 0;
  while (engine::Resources::Exists("levels/level" + std::to_string(n + 1), ".json")) ++n;
  return n;
}

void LevelSelectionMenuManager::Awake() {
  Instance = this;
  BuildGrid();
}

void LevelSelectionMenuManager::OnDestroy() {
  // Clears the pointer only if it is still this one, so a manager that has since taken its place
  // stays registered.
  if (Instance.get() == this) Instance.reset();
}

void LevelSelectionMenuManager::BuildGrid() {
  if (!levelsList.empty()) return;  // a grid laid out in the scene
  if (!levelButtonTemplate || !grid) {
    engine::Debug::LogError("LevelSelectionMenuManager: no level button template or grid to build the levels in");
    return;
  }
  const int count = LevelFileCount();
  for (int id = 1; id <= count; ++id) {
    engine::GameObject* button = engine::Instantiate(levelButtonTemplate, grid.get());
    LevelUIController* level = button ? button->GetComponent<LevelUIController>() : nullptr;
    if (!level) {
      engine::Debug::LogError("LevelSelectionMenuManager: the template \"" + levelButtonTemplate.path +
                              "\" has no LevelUIController");
      return;
    }
    button->name("Level" + std::to_string(id));
    level->levelID = id;
    // Called by hand once levelID is set, because an enable during Instantiate would have seen the
    // template's number.
    level->OnEnable();
    levelsList.emplace_back(level);
  }
}

void LevelSelectionMenuManager::OnEnable() {
  if (const PlayerDataSerializeable* r = classic::Record()) MConstants::CurrentLevelNumber = r->currentSelectLevel;
}

void LevelSelectionMenuManager::onLevelClick(LevelUIController& level) {
  PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  const int last = r->LastUnlockedLevel, n = level.levelID;
  // With LastUnlockedLevel at 5, levels 1 to 5 are driven, 6 offers the video, and 7 upwards do
  // nothing.
  if (n <= last) {
    r->currentSelectLevel = n;
    MConstants::CurrentLevelNumber = n;
    SelectEnviornMent();
  } else if (n == last + 1) {
    // The callback may run after this menu is gone, so it holds a Ref and tests it instead of
    // capturing this.
    engine::Ref<LevelSelectionMenuManager> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "UnlockLevel", true, [self](bool watched) {
      if (!watched) {
        AdShow::AdAlert("观看完整视频才能获得奖励!", "Watch the full video to get rewarded!");
        return;
      }
      if (LevelSelectionMenuManager* grid = self.get()) grid->UnlockLevel();
    });
  }
}

void LevelSelectionMenuManager::SelectEnviornMent() {
  // The level is driven in the world chosen on the world screen (where the player bought it to be driven), but
  // never in a world that was only looked at and not bought: that falls back to the first.
  PlayerDataSerializeable* r = classic::Record();
  const PlayerEnvironment* world = classic::CurrentEnvironmentEntry();
  if (r && (!world || world->isLocked)) r->CurrentEnvironment = 1;
  // Queued rather than called, so that the loading screen below is asked for before the load
  // begins. LoadLevel reads CurrentEnvironment when it runs, after the fallback above.
  Invoke("LoadLevel", 0, [this] { LoadLevel(); });
  MainMenuManager* menus = menuManger ? menuManger.get() : MainMenuManager::Instance.get();
  if (menus) menus->showSubMenu(static_cast<int>(SubMenuNames::LOADING));
}

void LevelSelectionMenuManager::LoadLevel() {
  if (const PlayerDataSerializeable* r = classic::Record()) LoadEnvironmentScene(r->CurrentEnvironment, true);
}

void LevelSelectionMenuManager::UnlockLevel() {
  PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  if (r->LastUnlockedLevel == MConstants::CurrentLevelNumber) {
    r->LastUnlockedLevel += 1;
    r->currentSelectLevel += 1;
  }
  classic::SaveRecord();
  MConstants::CurrentLevelNumber = r->currentSelectLevel;
  // One unlock changes two buttons: when the last unlocked level goes from 5 to 6, level 6 can be
  // driven and 7 becomes the one offering the video.
  for (auto& level : levelsList)
    if (LevelUIController* l = level.get()) l->RefreshState();
}

}  // namespace game
