// Vaulter — the wish to open the classic garage when the hub scene comes up, carried across the scene load.
//
// The level end's "continue", the classic pause menu's "continue" and the hub's garage button set it; the hub scene
// then opens the classic menus, whose main menu opens the garage and clears it when it is enabled. The classic
// menus name this same value MainMenuManager::isGoToGrage (the hub and the level scene set it without knowing the
// menus, so the value lives here with the other run values).
#pragma once

namespace game {

struct GarageRequest {
  static inline bool isGoToGrage = false;
};

}  // namespace game
