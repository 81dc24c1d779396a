#include "game/level/hud_menu_manager.h"

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "game/level/revive_menu_manager.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(HudMenuManager, gameOverMenu, loading, BlackCurtain, reviveMenu, currentHealth, PlayerHealth);

engine::Ref<HudMenuManager> HudMenuManager::instance;

void HudMenuManager::Awake() {
  instance = this;
  // A new run: nothing of the previous run's result may decide this one.
  MConstants::isGameOver = false;
  MConstants::isPlayerWin = false;
  DrawHealth();
  // Bindings of the level scene (collision and animation events, the revive offer).
  RegisterMessage("doDamage", [this](const std::string&) { doDamage(); });
  RegisterMessage("Revive", [this](const std::string&) { Revive(); });
  RegisterMessage("GameOver", [this](const std::string&) { GameOver(); });
  RegisterMessage("GameOverByNoRevive", [this](const std::string&) { GameOverByNoRevive(); });
  RegisterMessage("AddHealth", [this](const std::string& a) { AddHealth(static_cast<float>(std::atof(a.c_str()))); });
  RegisterMessage("WrongWay", [this](const std::string&) { WrongWay(); });
  RegisterMessage("RightWay", [this](const std::string&) { RightWay(); });
  RegisterMessage("LapComplete", [this](const std::string&) { LapComplete(); });
  RegisterMessage("LapCompleteRemove", [this](const std::string&) { LapCompleteRemove(); });
}

void HudMenuManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void HudMenuManager::DrawHealth() {
  if (engine::ui::Image* bar = PlayerHealth.get()) bar->fillAmount = currentHealth / 100.0f;
}

void HudMenuManager::AddHealth(float health) {
  currentHealth = std::min(currentHealth + health, 100.0f);
  DrawHealth();
}

void HudMenuManager::GameOver() { GameOverByNoRevive(); }

void HudMenuManager::GameOverByNoRevive() {
  MConstants::isGameOver = true;
  // A run that ends under the revive offer (its slowed clock ran out) takes the offer down with it, or the level
  // end would open beneath it and leave the game slowed and silent.
  if (engine::GameObject* offer = reviveMenu.get(); offer && offer->activeSelf())
    if (auto* revive = offer->GetComponent<ReviveMenuManager>()) revive->Dismiss();
  if (engine::GameObject* menu = gameOverMenu.get()) menu->SetActive(true);
}

void HudMenuManager::GameComplete() {
  MConstants::isPlayerWin = true;
  MConstants::isGameOver = true;
  // The road runs out soon past the finish gate: the car brakes hard on it (a few metres from any speed) and is
  // frozen there, in view behind the result panel, instead of rolling off the end.
  if (engine::GameObject* car = engine::Objects::FindWithTag("Player"))
    if (auto* body = car->GetComponent<engine::Rigidbody>()) body->drag = std::max(body->drag, kFinishDrag);
  Invoke("FreezVehicle", 1.5f, [this] { FreezVehicle(); });
  Invoke("GameOver", 4.0f, [this] { GameOver(); });
}

void HudMenuManager::FreezVehicle() {
  engine::GameObject* car = engine::Objects::FindWithTag("Player");
  if (!car) return;
  if (auto* body = car->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
}

void HudMenuManager::doDamage() {
  currentHealth -= Damage;
  DrawHealth();
  if (currentHealth <= 0) {
    MConstants::isPlayerWin = false;
    GameOverByNoRevive();
  }
}

void HudMenuManager::Revive() {
  currentHealth = 100;
  DrawHealth();
  if (Timer* timer = Timer::Instance.get()) timer->resetTime();
  MConstants::isGameOver = false;
  engine::Time::timeScale(1);
}

}  // namespace game
