/*
 * Copies the menu manager's current menu and popup into a JSON state object, leaving it untouched
 * without an active manager.
 */
#include "app/menu_state.h"

#include "game/menus/main_menu_manager.h"

namespace app {

void AddMenuState(engine::Json& state) {
  game::MainMenuManager* menus = game::MainMenuManager::Instance.get();
  if (!menus || !menus->isActiveAndEnabled()) return;
  state["menu"] = static_cast<int>(menus->currentMenuName);
  state["subMenu"] = menus->isSubMenuVisible ? static_cast<int>(menus->currentSubMenu) : -1;
}

}  // namespace app
