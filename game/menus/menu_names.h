// Vaulter — the screens and popups of the classic menus, stored and compared as int (the index into
// MainMenuManager's menusList and subMenusList).
#pragma once

namespace game {

enum class MenuNames : int { MAIN_MENU = 0, VEHICLE_MENU = 1, MODE_SELCT_MENU = 2, ENVIORNMENT_SELECTION = 3 };

enum class SubMenuNames : int {
  SETTING_MENU = 0,
  CAR_UNLOCK_POPUP = 1,
  CAR_UPGRADE_POPUP = 2,
  OUT_OF_CASH = 3,
  ENV_UNLOCK_POPUP = 4,
  LOADING = 5,
  CONGRATS_POPUP = 6,
  FREE_GOLD_POPUP = 7,
  LEVEL_UP = 8,
  LEVEL_UNLOCK_POPUP = 9,
  NO_VIDEO_POPUP = 10,
};

}  // namespace game
