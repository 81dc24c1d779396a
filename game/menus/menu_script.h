// Vaulter — a plain screen switcher for a menu without history: the start screen or the garage, and three popups
// (settings, car unlock, game modes) switched on and off by their buttons.
#pragma once

#include "engine/core/core.h"

namespace game {

class MenuScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> StartMenu, GarageMenu, SettingsMenu, CarUnlockMenu, GameModesMenu;

  void Awake() override;
  void Start() override;
  void BackToStartMenu();
  void StartMenuDrive();
  void openSettings();
  void closeSettings();
  void openCarUnlockPopup();
  void closeCarUnlockPopup();
  void openGameModesMenu();
  void closeGameModesMenu();
};

}  // namespace game
