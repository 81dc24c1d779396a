// Vaulter — the wish to open the classic garage when the hub scene comes up, carried across the scene load.
//
// The level end's "continue" sets it before loading "UIScene"; the classic main menu reads it when it is enabled,
// opens the garage and clears it. The classic menus name this same value MainMenuManager::isGoToGrage (they are
// built on top of the level scene, so the value lives here).
#pragma once

namespace game {

struct GarageRequest {
  static inline bool isGoToGrage = false;
};

}  // namespace game
