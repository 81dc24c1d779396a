/*
 * Switches the objects of a simple menu on and off. The start screen and the garage replace each
 * other, while the three popups open and close independently of them and of one another. Start
 * begins on the start screen, and each switch can also be called by its message name. The objects'
 * own active flags are the only state.
 */
#include "game/menus/menu_script.h"

#include "engine/core/callable.h"

namespace game {

REFLECT(MenuScript, StartMenu, GarageMenu, SettingsMenu, CarUnlockMenu, GameModesMenu);
REFLECT_METHODS(MenuScript, BackToStartMenu, StartMenuDrive, openSettings, closeSettings, openCarUnlockPopup,
                closeCarUnlockPopup, openGameModesMenu, closeGameModesMenu);

namespace {
// An unassigned object is skipped, so a menu that lacks one of the five still runs the others.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void MenuScript::Awake() {
  RegisterMessage("BackToStartMenu", [this](const std::string&) { BackToStartMenu(); });
  RegisterMessage("StartMenuDrive", [this](const std::string&) { StartMenuDrive(); });
  RegisterMessage("openSettings", [this](const std::string&) { openSettings(); });
  RegisterMessage("closeSettings", [this](const std::string&) { closeSettings(); });
  RegisterMessage("openCarUnlockPopup", [this](const std::string&) { openCarUnlockPopup(); });
  RegisterMessage("closeCarUnlockPopup", [this](const std::string&) { closeCarUnlockPopup(); });
  RegisterMessage("openGameModesMenu", [this](const std::string&) { openGameModesMenu(); });
  RegisterMessage("closeGameModesMenu", [this](const std::string&) { closeGameModesMenu(); });
}

void MenuScript::Start() { BackToStartMenu(); }

// Popups are left alone: settings opened over the garage stay open after the return to the start
// screen, until closeSettings.
void MenuScript::BackToStartMenu() {
  Show(StartMenu, true);
  Show(GarageMenu, false);
}

void MenuScript::StartMenuDrive() {
  Show(StartMenu, false);
  Show(GarageMenu, true);
}

void MenuScript::openSettings() { Show(SettingsMenu, true); }
void MenuScript::closeSettings() { Show(SettingsMenu, false); }
void MenuScript::openCarUnlockPopup() { Show(CarUnlockMenu, true); }
void MenuScript::closeCarUnlockPopup() { Show(CarUnlockMenu, false); }
void MenuScript::openGameModesMenu() { Show(GameModesMenu, true); }
void MenuScript::closeGameModesMenu() { Show(GameModesMenu, false); }

}  // namespace game
