// Vaulter — the in-level hub of a run's outcome: the health bar, the run-ending steps and the objects the level end
// switches on.
//
// A finish is a win with a short freeze: the car stops dead 1.5 s after the finish gate and the level-end menu opens
// 4 s after it. Every other end (time out, wreck, lap race over, a refused revive) opens the menu at once with the
// result flag as it stands. Health starts at 100; each doDamage takes 20 and the fifth from full health loses the
// run. One HUD lives per gameplay scene, reached through HudMenuManager::instance.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/image.h"

namespace game {

class HudMenuManager : public engine::Component {
 public:
  static engine::Ref<HudMenuManager> instance;
  /// Health taken by one doDamage.
  static inline float Damage = 20;
  /// The winning car's damping from the finish on, per second.
  static constexpr float kFinishDrag = 3.0f;

  /// The level-end menu; switching it on opens it.
  engine::Ref<engine::GameObject> gameOverMenu;
  /// Loading overlay, switched on by the classic retry.
  engine::Ref<engine::GameObject> loading;
  /// Full-screen fade, replayed when the player's car is swapped.
  engine::Ref<engine::GameObject> BlackCurtain;
  /// The revive offer.
  engine::Ref<engine::GameObject> reviveMenu;
  /// 0 … 100.
  float currentHealth = 100;
  /// The health bar, drawn as a fill of currentHealth / 100.
  engine::Ref<engine::ui::Image> PlayerHealth;

  /// Health up by `health`, never above 100.
  void AddHealth(float health);
  /// Ends the run and opens the level-end menu (same as GameOverByNoRevive).
  void GameOver();
  void GameOverByNoRevive();
  /// The finish: a win; the car freezes 1.5 s later and the level-end menu opens 4 s later.
  void GameComplete();
  /// Stops the car tagged "Player" dead where it is (its rigid body turns kinematic).
  void FreezVehicle();
  /// Health down by Damage; at 0 or below the run is lost.
  void doDamage();
  /// Full health, the clock back to the full limit, the run going again at normal speed.
  void Revive();
  // Race-position hooks bound in lap levels; they have nothing to show here.
  void WrongWay() {}
  void RightWay() {}
  void LapComplete() {}
  void LapCompleteRemove() {}
  void updatePos(int /*pos*/) {}

  void Awake() override;
  void OnDestroy() override;

 private:
  void DrawHealth();
};

}  // namespace game
