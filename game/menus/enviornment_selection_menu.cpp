/*
 * Routes a chosen environment to the unlock popup, the out-of-cash popup or the level itself. The
 * choice travels through the record's CurrentEnvironment: SelectEnviornMent writes it,
 * UnlockEnviornment reads it back, pays, and calls SelectEnviornMent again.
 */
#include "game/menus/enviornment_selection_menu.h"

#include "engine/core/callable.h"
#include "game/menus/classic_record.h"
#include "game/menus/environment_scene.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/out_of_cash_menu.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(EnviornmentSelectionMenu, menuManger);
REFLECT_METHODS(EnviornmentSelectionMenu, SelectEnviornMent, UnlockEnviornment);

void EnviornmentSelectionMenu::Awake() {
  RegisterMessage("SelectEnviornMent", [this](const std::string& a) { SelectEnviornMent(std::atoi(a.c_str())); });
  RegisterMessage("UnlockEnviornment", [this](const std::string&) { UnlockEnviornment(); });
}

void EnviornmentSelectionMenu::SelectEnviornMent(int id) {
  PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  MainMenuManager* menus = menuManger ? menuManger.get() : MainMenuManager::Instance.get();
  // Set before the lock is checked, because the unlock popup and UnlockEnviornment find their
  // environment through this number. It therefore stays on a locked environment when the player
  // backs out.
  r->CurrentEnvironment = id;
  const PlayerEnvironment* e = classic::CurrentEnvironmentEntry();
  if (e && e->ID == id && e->isLocked) {
    if (r->PlayerGold >= e->UnlockPrice) {
      if (menus) menus->showSubMenu(static_cast<int>(SubMenuNames::ENV_UNLOCK_POPUP));
    } else {
      OutOfCashMenu::isCarBuy = false;
      if (menus) menus->showSubMenu(static_cast<int>(SubMenuNames::OUT_OF_CASH));
    }
    return;
  }
  // The level chosen on the grid is the one driven.
  MConstants::CurrentLevelNumber = r->currentSelectLevel;
  // The loading screen appears only if the number has a scene; otherwise the menu stays as it is.
  if (LoadEnvironmentScene(id, false) && menus) menus->showSubMenu(static_cast<int>(SubMenuNames::LOADING));
}

void EnviornmentSelectionMenu::UnlockEnviornment() {
  PlayerDataSerializeable* r = classic::Record();
  PlayerEnvironment* e = classic::CurrentEnvironmentEntry();
  if (!r || !e) return;
  // Relies on the gold check SelectEnviornMent makes before opening the popup: 500 gold and a
  // price of 300 leave 200.
  r->PlayerGold -= e->UnlockPrice;
  e->isLocked = false;
  classic::SaveRecord();
  MainMenuManager* menus = menuManger ? menuManger.get() : MainMenuManager::Instance.get();
  if (menus) menus->RefreshData();
  // The entry is unlocked by now, so this call passes the locked branch and loads.
  SelectEnviornMent(r->CurrentEnvironment);
}

}  // namespace game
