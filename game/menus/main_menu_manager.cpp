/*
 * Runs the classic menus in two layers: a full screen, recorded in menusStack, and a popup over it
 * that leaves no history. OnEnable starts a fresh history at the main menu, showMenu pushes each
 * further screen, and handleBackMenu undoes one step at a time, closing an open popup first and
 * leaving for the hub when a single entry is left. The garage's entry points check the selected
 * car and the balance before they go through showMenu or showSubMenu. Counters, sound and steering
 * come from the shared save record.
 */
#include "game/menus/main_menu_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/bridge/host_activity.h"
#include "engine/core/callable.h"
#include "engine/ui/button.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/menus/classic_record.h"
#include "game/menus/out_of_cash_menu.h"
#include "game/panels/main_panel.h"
#include "game/menus/promo_click_controller.h"
#include "game/menus/setting_menu_manger.h"
#include "game/panels/click_sound.h"
#include "game/state/m_constants.h"
#include "game/ui/back_key.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(MainMenuManager, PlayerGoldText, PlayerCashText, PlayerRankText, menusList, subMenusList, backButton,
        promoIcon, promoImage, promoSpriteList, rateUsDialog, moreGamesURL, socialPageURL);
REFLECT_METHODS(MainMenuManager, showMenu, showSubMenu, CloseSubMenu, handleBackMenu, RefreshData, StartMenuDrive,
                BackToStartMenu, openSettings, AdGold, openGameModesMenu, openCarUnlockPopup, openCarUpGradePopup, RateUs,
                openRateUs, MoreGames, FB, ShowLeaderBoard, ToggleSound, ChangeController, refreshPromoData, PromoteGame,
                BackToHub);

engine::Ref<MainMenuManager> MainMenuManager::Instance;

void MainMenuManager::Awake() {
  Instance = this;
  // Message arguments arrive as text. atoi gives 0 for text that is not a number, which means
  // MAIN_MENU to showMenu and SETTING_MENU to showSubMenu.
  auto arg = [](const std::string& a) { return std::atoi(a.c_str()); };
  RegisterMessage("showMenu", [this, arg](const std::string& a) { showMenu(arg(a)); });
  RegisterMessage("showSubMenu", [this, arg](const std::string& a) { showSubMenu(arg(a)); });
  RegisterMessage("CloseSubMenu", [this](const std::string&) { CloseSubMenu(); });
  RegisterMessage("handleBackMenu", [this](const std::string&) { handleBackMenu(); });
  RegisterMessage("StartMenuDrive", [this](const std::string&) { StartMenuDrive(); });
  RegisterMessage("BackToStartMenu", [this](const std::string&) { BackToStartMenu(); });
  RegisterMessage("openSettings", [this](const std::string&) { openSettings(); });
  RegisterMessage("AdGold", [this](const std::string&) { AdGold(); });
  RegisterMessage("openGameModesMenu", [this](const std::string&) { openGameModesMenu(); });
  RegisterMessage("openCarUnlockPopup", [this](const std::string&) { openCarUnlockPopup(); });
  RegisterMessage("openCarUpGradePopup", [this](const std::string&) { openCarUpGradePopup(); });
  RegisterMessage("RateUs", [this](const std::string&) { RateUs(); });
  RegisterMessage("openRateUs", [this](const std::string&) { openRateUs(); });
  RegisterMessage("MoreGames", [this](const std::string&) { MoreGames(); });
  RegisterMessage("FB", [this](const std::string&) { FB(); });
  RegisterMessage("ShowLeaderBoard", [this](const std::string&) { ShowLeaderBoard(); });
  RegisterMessage("PromoteGame", [this](const std::string&) { PromoteGame(); });
  RegisterMessage("BackToHub", [this](const std::string&) { BackToHub(); });
  // Covers the buttons that exist at this moment; one created later gets no click sound from this
  // loop.
  for (engine::ui::Button* b : gameObject().GetComponentsInChildren<engine::ui::Button>(true))
    b->onClick.AddListener([] { PlayButtonSound(); });
}

void MainMenuManager::OnDestroy() {
  // Cleared only while it still names this object, so a newer manager that has taken over Instance
  // is not dropped.
  if (Instance.get() == this) Instance.reset();
}

void MainMenuManager::OnEnable() {
  RefreshData();
  // Must come before showMenu pushes the main menu. Otherwise the screens of the last visit would
  // stay beneath it, and the back key would walk through them instead of leaving for the hub.
  menusStack.clear();
  showMenu(static_cast<int>(MenuNames::MAIN_MENU));
  PlayerDataSerializeable* record = classic::Record();
  // With no record the sound is on.
  engine::AudioListener::volume(!record || record->isSoundOn ? 1.0f : 0.0f);
  if (record) ChangeController(record->SelectedControl);
  refreshPromoData();
  // The request is used up by one enable. The garage goes on top of the main menu, so the history
  // is MAIN_MENU, VEHICLE_MENU and the first back press leads to the main menu, not to the hub.
  if (isGoToGrage) {
    isGoToGrage = false;
    showMenu(static_cast<int>(MenuNames::VEHICLE_MENU));
  }
  // A failed host call is logged and goes no further, so the rest of the start-up still runs.
  try {
    ClientIdeSystem::Control(ClientIde::ReqOperate, 1);
  } catch (const engine::HostCallError& e) {
    engine::Debug::Log(std::string("MainMenuManager: ") + e.what());
  }
  AdShow::AdHome();
}

void MainMenuManager::LateUpdate() {
  // After the panels' back key (BackKey, in Update): a panel open over the menus takes the press first, and the
  // hub shown by the last back press does not see the same press as its own quit request.
  if (!engine::Input::GetBackDown() || BackKey::TookThisFrame() || BackKey::TopPanel()) return;
  handleBackMenu();
}

engine::GameObject* MainMenuManager::Menu(MenuNames m) const {
  // A negative value becomes a huge size_t, so the one comparison rejects it along with an index
  // past the end.
  const size_t i = static_cast<size_t>(m);
  return i < menusList.size() ? menusList[i].get() : nullptr;
}

engine::GameObject* MainMenuManager::SubMenu(SubMenuNames m) const {
  const size_t i = static_cast<size_t>(m);
  return i < subMenusList.size() ? subMenusList[i].get() : nullptr;
}

void MainMenuManager::ShowBackButton(MenuNames shown) {
  if (engine::GameObject* b = backButton.get()) b->SetActive(shown != MenuNames::MAIN_MENU);
}

// Every successful call adds a history entry, also when the screen was open before: main menu,
// garage, then BackToStartMenu leaves three entries, and back shows the garage again. An unknown
// number is rejected before anything changes, so the current screen stays up.
void MainMenuManager::showMenu(int menuName) {
  const auto next = static_cast<MenuNames>(menuName);
  if (!Menu(next)) {
    engine::Debug::LogError("MainMenuManager: there is no screen " + std::to_string(menuName));
    return;
  }
  previousMenuName = currentMenuName;
  // Off before on matters when both are the same screen, as on the first call of OnEnable: the
  // reverse order would leave it switched off.
  if (engine::GameObject* old = Menu(currentMenuName)) old->SetActive(false);
  Menu(next)->SetActive(true);
  menusStack.push_back(next);
  currentMenuName = next;
  ShowBackButton(next);
}

void MainMenuManager::showSubMenu(int menuName) {
  const auto popup = static_cast<SubMenuNames>(menuName);
  if (!SubMenu(popup)) {
    engine::Debug::LogError("MainMenuManager: there is no popup " + std::to_string(menuName));
    return;
  }
  // Every popup goes off first, so one at most is visible and currentSubMenu is enough for
  // CloseSubMenu to find it.
  for (auto& p : subMenusList)
    if (engine::GameObject* g = p.get()) g->SetActive(false);
  isSubMenuVisible = true;
  currentSubMenu = popup;
  SubMenu(popup)->SetActive(true);
}

// May be called with no popup open, as BackToHub does; it then switches off an object that is
// already off.
void MainMenuManager::CloseSubMenu() {
  isSubMenuVisible = false;
  if (engine::GameObject* g = SubMenu(currentSubMenu)) g->SetActive(false);
}

void MainMenuManager::handleBackMenu() {
  if (isSubMenuVisible) {
    CloseSubMenu();
    return;
  }
  // The bottom entry is never popped here, which guarantees that an entry is left to show after
  // the pop below. With main menu, garage and mode screen in the history, back drops the mode
  // screen and shows the garage.
  if (menusStack.size() <= 1) {
    BackToHub();
    return;
  }
  const MenuNames top = menusStack.back();
  menusStack.pop_back();
  const MenuNames below = menusStack.back();
  // Set directly rather than through showMenu, which would push the screen onto the history a
  // second time.
  currentMenuName = previousMenuName = below;
  if (engine::GameObject* g = Menu(top)) g->SetActive(false);
  if (engine::GameObject* g = Menu(below)) g->SetActive(true);
  ShowBackButton(below);
}

void MainMenuManager::BackToHub() {
  // OnEnable does not reset isSubMenuVisible. Left true, it would make the first back press of the
  // next visit close a popup nobody sees.
  CloseSubMenu();
  gameObject().SetActive(false);
  UIManager& ui = UIManager::Instance();
  if (auto* hub = ui.GetPanel<MainPanel>()) hub->ShowPanel();
  else ui.ShowPanel<MainPanel>();
}

void MainMenuManager::RefreshData() {
  PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  if (auto* t = PlayerGoldText.get()) t->text = std::to_string(r->PlayerGold);
  if (auto* t = PlayerCashText.get()) t->text = std::to_string(r->PlayerCash);
  if (auto* t = PlayerRankText.get()) t->text = std::to_string(r->Rank);
  // Only hides the icon; a record without the click leaves it as it is.
  if (r->isPromoClicked)
    if (engine::GameObject* icon = promoIcon.get()) icon->SetActive(false);
}

void MainMenuManager::StartMenuDrive() { showMenu(static_cast<int>(MenuNames::VEHICLE_MENU)); }
void MainMenuManager::BackToStartMenu() { showMenu(static_cast<int>(MenuNames::MAIN_MENU)); }
void MainMenuManager::openSettings() { showSubMenu(static_cast<int>(SubMenuNames::SETTING_MENU)); }
void MainMenuManager::AdGold() { showSubMenu(static_cast<int>(SubMenuNames::FREE_GOLD_POPUP)); }

void MainMenuManager::openCarUnlockPopup() {
  PlayerDataSerializeable* r = classic::Record();
  PlayerCar* car = classic::SelectedCar();
  if (!r || !car) return;
  // An exact balance is enough: at a price of 1000, 1000 gold opens the unlock popup and 999 the
  // out-of-cash one.
  if (r->PlayerGold >= car->UnlockPrice) {
    showSubMenu(static_cast<int>(SubMenuNames::CAR_UNLOCK_POPUP));
  } else {
    // Set before the popup is shown, because OutOfCashMenu reads the flag in its OnEnable to
    // choose the price.
    OutOfCashMenu::isCarBuy = true;
    showSubMenu(static_cast<int>(SubMenuNames::OUT_OF_CASH));
  }
}

void MainMenuManager::openCarUpGradePopup() {
  PlayerDataSerializeable* r = classic::Record();
  PlayerCar* car = classic::SelectedCar();
  if (!r || !car) return;
  // Upgrades are measured against cash, unlike the unlock, which is measured against gold.
  if (r->PlayerCash >= car->UpgradePrice) showSubMenu(static_cast<int>(SubMenuNames::CAR_UPGRADE_POPUP));
  else showSubMenu(static_cast<int>(SubMenuNames::OUT_OF_CASH));
}

void MainMenuManager::openGameModesMenu() {
  PlayerCar* car = classic::SelectedCar();
  if (!car) return;
  // A locked car is sent to the unlock gate, which makes its own price check and picks the popup.
  if (car->isLocked) openCarUnlockPopup();
  else showMenu(static_cast<int>(MenuNames::MODE_SELCT_MENU));
}

void MainMenuManager::RateUs() { engine::Application::OpenURL(MConstants::RATE_US); }
void MainMenuManager::openRateUs() {
  PlayerDataSerializeable* r = classic::Record();
  engine::GameObject* dialog = rateUsDialog.get();
  // A missing dialog leads straight to the store page as well; without a record the dialog is
  // still offered.
  if (!dialog || (r && r->isRateUSDone)) RateUs();
  else dialog->SetActive(true);
}

void MainMenuManager::MoreGames() { engine::Application::OpenURL(moreGamesURL); }
void MainMenuManager::FB() { engine::Application::OpenURL(socialPageURL); }

void MainMenuManager::ToggleSound(bool isOn) { engine::AudioListener::volume(isOn ? 1.0f : 0.0f); }

void MainMenuManager::ChangeController(int index) { SettingMenuManger::SetSteeringScheme(index); }

void MainMenuManager::refreshPromoData() { PromoClickController::Pick(promoImage.get(), promoSpriteList, promo); }

// The order matters: Click marks the entry first, so the pick that follows passes over the
// promotion just pressed.
void MainMenuManager::PromoteGame() {
  PromoClickController::Click(promo);
  refreshPromoData();
}

}  // namespace game
