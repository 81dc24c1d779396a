/*
 * Turns a click or the back key into a pause through the spawner, and the back key into a resume
 * through the pause menu. Without a spawner neither does anything.
 */
#include "game/menus/classic_pause_button.h"

#include "engine/core/callable.h"
#include "engine/ui/button.h"
#include "game/level/player_car_spawner.h"
#include "game/menus/pause_menu_manager.h"
#include "game/panels/click_sound.h"
#include "game/state/classic_run.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(ClassicPauseButton);
REFLECT_METHODS(ClassicPauseButton, Pause);

void ClassicPauseButton::Awake() {
  if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.AddListener([this] {
      Pause();
      PlayButtonSound();
    });
}

void ClassicPauseButton::OnEnable() {
  if (!ClassicRun::active) gameObject().SetActive(false);
}

void ClassicPauseButton::Pause() {
  if (PlayerCarSpawner* spawner = PlayerCarSpawner::instance.get()) spawner->PauseGame();
}

void ClassicPauseButton::Update() {
  if (!engine::Input::GetBackDown()) return;
  PlayerCarSpawner* spawner = PlayerCarSpawner::instance.get();
  engine::GameObject* menu = spawner ? spawner->PauseMenu.get() : nullptr;
  // The menu's own active state decides between closing and opening, so there is no second paused
  // flag to keep in step. After game over, back can still close an open menu but not open one.
  if (menu && menu->activeSelf()) {
    if (auto* pause = menu->GetComponent<PauseMenuManager>()) pause->Resume();
  } else if (!MConstants::isGameOver) {
    Pause();
  }
}

}  // namespace game
