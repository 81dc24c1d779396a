// Vaulter — the classic menus: full screens (MenuNames) and popups (SubMenuNames) switched on and off inside the
// hub scene, with a history for the back key (Escape), and the gold, cash and rank counters.
//
// The menus sit in "UIScene" beneath the panel canvas, on an object that starts switched off. The hub's garage
// button (and a level end's "continue", through isGoToGrage) switches it on; enabling runs the manager's start-up:
// fresh history, the main menu, sound and steering scheme from the save record, then the garage when it was asked
// for. Back on the main menu with no history left returns to the hub (the menus were opened from it), where the
// classic game would quit.
//
// Every button under the menus plays the click sound. The store, more-games and social addresses are settings:
// MConstants::RATE_US and the two fields below, opened through the engine's URL opener (web addresses only).
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/menu_names.h"
#include "game/state/garage_request.h"
#include "game/state/promo_data_serializeable_script.h"

namespace game {

class MainMenuManager : public engine::Component {
 public:
  /// The live manager (set when it is created).
  static engine::Ref<MainMenuManager> Instance;
  /// Open the garage on the next enable; the same value as GarageRequest::isGoToGrage.
  static inline bool& isGoToGrage = GarageRequest::isGoToGrage;

  // ---- counters ----
  engine::Ref<engine::ui::Text> PlayerGoldText, PlayerCashText, PlayerRankText;
  // ---- screens and popups ----
  MenuNames currentMenuName = MenuNames::MAIN_MENU;
  MenuNames previousMenuName = MenuNames::MAIN_MENU;
  SubMenuNames currentSubMenu = SubMenuNames::SETTING_MENU;
  bool isSubMenuVisible = false;
  /// One object per MenuNames value, and per SubMenuNames value.
  std::vector<engine::Ref<engine::GameObject>> menusList;
  std::vector<engine::Ref<engine::GameObject>> subMenusList;
  /// Screen history, oldest first.
  std::vector<MenuNames> menusStack;
  /// Shown on every screen but the main menu.
  engine::Ref<engine::GameObject> backButton;
  // ---- promotion ----
  engine::Ref<engine::GameObject> promoIcon;
  engine::Ref<engine::ui::Image> promoImage;
  /// The picture of promotion entry n at index n − 1.
  std::vector<engine::ui::SpritePtr> promoSpriteList;
  PromoDataSerializeableScript promo;
  /// The rate-us dialog, opened from the main menu until the player has answered it for good.
  engine::Ref<engine::GameObject> rateUsDialog;
  // ---- settings of the build ----
  std::string moreGamesURL;
  std::string socialPageURL;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  /// The back key, unless a panel over the menus takes it.
  void LateUpdate() override;

  void showMenu(int menuName);
  void showSubMenu(int menuName);
  void CloseSubMenu();
  void handleBackMenu();
  /// Counters from the save record; hides the promotion icon once it was clicked.
  void RefreshData();
  void StartMenuDrive();
  void BackToStartMenu();
  void openSettings();
  void AdGold();
  /// The garage's gates: the mode screen only for an owned car; buying and upgrading only with the balance.
  void openGameModesMenu();
  void openCarUnlockPopup();
  void openCarUpGradePopup();
  void RateUs();
  /// The rate-us dialog, or the store page at once once the dialog was answered for good.
  void openRateUs();
  void MoreGames();
  void FB();
  void ShowLeaderBoard() {}
  void ToggleSound(bool isOn);
  /// 0 on-screen buttons, 1 tilt, 2 steering wheel; any other index changes nothing.
  void ChangeController(int index);
  void refreshPromoData();
  void PromoteGame();
  /// Leaves the classic menus: switches them off and shows the hub again.
  void BackToHub();

  /// The screen and popup objects of a value, or nullptr.
  engine::GameObject* Menu(MenuNames m) const;
  engine::GameObject* SubMenu(SubMenuNames m) const;

 private:
  void ShowBackButton(MenuNames shown);
};

}  // namespace game
