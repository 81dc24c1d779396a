/*
 * Runs the revive offer around one paused state: OnEnable slows time, mutes the sound and hides
 * the in-level panel, and ResumeGame undoes all three. NoRevive closes the offer through Dismiss
 * and then ends the run. YesRevive only asks for the video; the answer arrives later in OnVideo,
 * which closes the offer if the video was watched.
 */
#include "game/level/revive_menu_manager.h"

#include "engine/core/callable.h"
#include "engine/audio/audio_listener.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/player_car_spawner.h"
#include "game/level/timer.h"
#include "game/panels/game_panel.h"
#include "game/state/player_data_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(ReviveMenuManager, playerCarSpawner);
REFLECT_METHODS(ReviveMenuManager, YesRevive, NoRevive);

void ReviveMenuManager::Awake() {
  RegisterMessage("YesRevive", [this](const std::string&) { YesRevive(); });
  RegisterMessage("NoRevive", [this](const std::string&) { NoRevive(); });
}

namespace {
/// The in-level panel's pause would set the game going again behind the offer: it steps aside meanwhile.
void ShowInLevelPanel(bool shown) {
  if (GamePanel* panel = UIManager::Instance().GetPanel<GamePanel>()) panel->gameObject().SetActive(shown);
}
}  // namespace

void ReviveMenuManager::OnEnable() {
  // At this scale one second of game time takes 1000 real seconds.
  engine::Time::timeScale(0.001f);
  engine::AudioListener::volume(0);
  ShowInLevelPanel(false);
}

void ReviveMenuManager::ResumeGame() {
  ShowInLevelPanel(true);
  engine::Time::timeScale(1);
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  // Missing player data counts as sound on. With the setting off, the volume stays at the 0 set in
  // OnEnable.
  if (!pdc || pdc->playerData.isSoundOn) engine::AudioListener::volume(1);
}

void ReviveMenuManager::Dismiss() {
  gameObject().SetActive(false);
  ResumeGame();
}

void ReviveMenuManager::NoRevive() {
  // Time scale and volume are restored first, so the end of the run does not begin slowed and
  // muted.
  Dismiss();
  if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->GameOverByNoRevive();
}

void ReviveMenuManager::YesRevive() {
  // The callback can outlive this component, so it captures a Ref that can be checked instead of a
  // bare this.
  engine::Ref<ReviveMenuManager> self(this);
  ClientIdeSystem::Control(ClientIde::Video, "FreeRetry", true, [self](bool watched) {
    // The scene may have moved on before the host answered.
    if (ReviveMenuManager* menu = self.get()) menu->OnVideo(watched);
  });
}

void ReviveMenuManager::OnVideo(bool watched) {
  if (!watched) {
    AdShow::AdAlert("观看完整视频才能获得奖励!", "Watch the full video to get rewarded!");
    return;
  }
  gameObject().SetActive(false);
  // The clock is reset while time is still slowed; resuming first would let the nearly spent clock
  // run on at full speed.
  if (Timer* timer = Timer::Instance.get()) timer->resetTime();
  ResumeGame();
  PlayerCarSpawner* spawner = nullptr;
  // The assigned object comes first; the scene's instance also steps in when that object carries
  // no spawner.
  if (engine::GameObject* holder = playerCarSpawner.get()) spawner = holder->GetComponent<PlayerCarSpawner>();
  if (!spawner) spawner = PlayerCarSpawner::instance.get();
  if (spawner) spawner->ResetCar();
  else engine::Debug::LogError("ReviveMenuManager: no player car spawner to put the car back");
}

}  // namespace game
