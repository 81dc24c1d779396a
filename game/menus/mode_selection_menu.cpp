/*
 * Turns a mode number into the next step: a scene load for 1 and 3, the environment screen for 2.
 */
#include "game/menus/mode_selection_menu.h"

#include "engine/core/callable.h"
#include "game/menus/environment_scene.h"
#include "game/menus/main_menu_manager.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(ModeSelectionMenu, menuManger);
REFLECT_METHODS(ModeSelectionMenu, SelectMode, LoadLevel);

void ModeSelectionMenu::Awake() {
  // Text that is not a number becomes 0, which falls to the default case and does nothing.
  RegisterMessage("SelectMode", [this](const std::string& a) { SelectMode(std::atoi(a.c_str())); });
}

void ModeSelectionMenu::SelectMode(int id) { LoadLevel(id); }

void ModeSelectionMenu::LoadLevel(int id) {
  MainMenuManager* menus = menuManger ? menuManger.get() : MainMenuManager::Instance.get();
  switch (id) {
    case 1:
      // The mode is stored before the load is requested, so it is in place when the scene comes
      // up.
      MConstants::CurrentGameMode = GAME_MODES::FREE;
      if (menus) menus->showSubMenu(static_cast<int>(SubMenuNames::LOADING));
      LoadEnvironmentScene(1, true);
      break;
    case 2:
      MConstants::CurrentGameMode = GAME_MODES::LEVEL;
      if (menus) menus->showMenu(static_cast<int>(MenuNames::ENVIORNMENT_SELECTION));
      break;
    case 3:
      LoadEnvironmentScene(3, true);
      break;
    default:
      break;
  }
}

}  // namespace game
