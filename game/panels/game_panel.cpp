#include "game/panels/game_panel.h"

#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/pause_panel.h"
#include "game/panels/setting_panel.h"
#include "game/state/classic_run.h"
#include "game/state/m_constants.h"
#include "game/ui/back_key.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(GamePanel, BasePanel, pauseBtn, settingBtn);

void GamePanel::Init() {
  // Once the run is over the result panels own the screen: the in-level controls no longer reach anything.
  WireButton(*this, pauseBtn.get(), "pauseBtn", [] {
    if (MConstants::isGameOver) return;
    UIManager::Instance().ShowPanel<PausePanel>();
    PlayButtonSound();
  });
  WireButton(*this, settingBtn.get(), "settingBtn", [] {
    if (MConstants::isGameOver) return;
    UIManager::Instance().ShowPanel<SettingPanel>();
    PlayButtonSound();
  });
  // A run from the classic menus pauses with the classic pause menu of the HUD instead.
  if (ClassicRun::active)
    if (auto* b = pauseBtn.get()) b->gameObject().SetActive(false);
}

void GamePanel::Update() {
  // Once the run is over the buttons go: they would do nothing, and the results bar lies under them.
  const bool running = !MConstants::isGameOver;
  if (auto* b = pauseBtn.get(); b && b->gameObject().activeSelf() != (running && !ClassicRun::active))
    b->gameObject().SetActive(running && !ClassicRun::active);
  if (auto* b = settingBtn.get(); b && b->gameObject().activeSelf() != running) b->gameObject().SetActive(running);
  if (ClassicRun::active || !engine::Input::GetBackDown()) return;
  // A dialog over the run (the settings) takes the key first and closes.
  if (BackKey::TookThisFrame()) return;
  if (BasePanel* top = BackKey::TopPanel(); top && top != this && top->typeName() != "PausePanel") return;
  UIManager& ui = UIManager::Instance();
  if (PausePanel* pause = ui.GetPanel<PausePanel>()) {
    if (!pause->isHiding) {
      pause->Resume();
      PlayButtonSound();
      engine::Input::UseBackPress();
      return;
    }
    // Pressed again while the pause panel drops out: the player wants to pause once more, not resume twice.
    ui.RemoveNow<PausePanel>();
  }
  // Once the run is over the result panels own the screen.
  if (MConstants::isGameOver) return;
  ui.ShowPanel<PausePanel>();
  PlayButtonSound();
  engine::Input::UseBackPress();
}

void GamePanel::ShowPanel() { gameObject().SetActive(true); }

void GamePanel::HidePanel(std::function<void()> cellBack) {
  gameObject().SetActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

}  // namespace game
