/*
 * Slows and mutes a level while the menu is open and offers three ways out. OnEnable does the
 * slowing and muting, but nothing undoes it on disabling, so Resume, Continue and Retry each
 * restore time and sound themselves. Continue and Retry also show the HUD's loading object before
 * they ask for a scene.
 */
#include "game/menus/pause_menu_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/callable.h"
#include "game/level/hud_menu_manager.h"
#include "game/menus/classic_record.h"
#include "game/menus/environment_scene.h"
#include "game/state/garage_request.h"

namespace game {

REFLECT(PauseMenuManager);
REFLECT_METHODS(PauseMenuManager, Resume, Continue, Retry);

namespace {
void SoundAsRecorded() {
  PlayerDataSerializeable* r = classic::Record();
  engine::AudioListener::volume(r && r->isSoundOn ? 1.0f : 0.0f);
}

void ShowLoading() {
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    if (engine::GameObject* loading = hud->loading.get()) loading->SetActive(true);
}
}  // namespace

void PauseMenuManager::Awake() {
  RegisterMessage("Resume", [this](const std::string&) { Resume(); });
  RegisterMessage("Continue", [this](const std::string&) { Continue(); });
  RegisterMessage("Retry", [this](const std::string&) { Retry(); });
}

void PauseMenuManager::OnEnable() {
  engine::Time::timeScale(0.001f);
  engine::AudioListener::volume(0);
}

void PauseMenuManager::Resume() {
  gameObject().SetActive(false);
  engine::Time::timeScale(1);
  SoundAsRecorded();
}

void PauseMenuManager::Continue() {
  ShowLoading();
  engine::Time::timeScale(1);
  // Raised before the load, because MainMenuManager reads it when the classic menus are enabled;
  // it then opens the garage and clears the flag.
  GarageRequest::isGoToGrage = true;
  engine::SceneManager::LoadScene("UIScene");
  SoundAsRecorded();
}

void PauseMenuManager::Retry() {
  ShowLoading();
  // The time scale belongs to the engine, not to this menu, so it has to be reset before the level
  // is loaded again.
  engine::Time::timeScale(1);
  SoundAsRecorded();
  if (PlayerDataSerializeable* r = classic::Record()) LoadEnvironmentScene(r->CurrentEnvironment, false);
}

}  // namespace game
