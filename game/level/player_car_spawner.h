// Vaulter — puts the player's car at the level's start point when the gameplay scene starts.
//
// The selected car (CarSelection: the car shop's choice, else the save record's CurrentSelectedVehicle) is built
// from its template one unit above the start point of the current level, in the skin and wear chosen in the shops,
// and tuned by its garage upgrades (CarUpgrades). A car already placed in the scene under player control gives its
// own position and is replaced. The spawned car takes the controls, and the driving camera and the follow target
// turn to it.
// A fallen car is put back on the checkpoint controller's reset point (ResetCar); a car-swap trigger hands the
// controls to a car standing in the level (switchVehicle).
// One spawner lives per gameplay scene, reached through PlayerCarSpawner::instance.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/follow_target.h"

namespace game {

class PlayerCarSpawner : public engine::Component {
 public:
  static engine::Ref<PlayerCarSpawner> instance;

  /// Player car templates; car number n is selectableVehicles[n − 1].
  std::vector<engine::PrefabRef> selectableVehicles;
  int selectedCarIndex = 0;
  /// Optional follow target pointed at the spawned car.
  engine::Ref<engine::FollowTarget> PlayerFollower;
  /// Activated by PauseGame.
  engine::Ref<engine::GameObject> PauseMenu;
  /// The driving behaviour chosen with SelectBehavior (0 … 5, 1 is the racing preset).
  int behaviorIndex = 1;

  /// Where a fallen car goes back to: the start point of the current level until a checkpoint moves it. Used when
  /// the scene has no checkpoint controller (which otherwise keeps the reset point, Spawn setting both).
  engine::Ref<engine::GameObject> resetPoint;
  /// The car spawned last.
  engine::Ref<engine::CarController> playerCar;

  void Awake() override;
  void OnDestroy() override;
  /// Takes the selected car from the save record, sets the racing preset, then Spawn().
  void Start() override;

  void Spawn();
  /// Puts the driving camera's car back on the reset point (one unit above it, facing its way, at a standstill).
  /// In free drive the reset point is first moved to a random level's start point.
  void ResetCar();
  /// Makes `car` (standing in the level) the player's car: every controlled car is switched off, `car` takes the
  /// controls, the camera and the follow target.
  void switchVehicle(engine::CarController* car);
  void PauseGame();

  // ---- operations bound in the scene ----
  /// Reloads the running scene by its build number.
  void RestartScene();
  void SelectVehicle(int index);
  void SelectBehavior(int index);
  /// Applies the chosen behaviour to every car, then restarts the scene.
  void InitBehavior();
  void Quit();
};

}  // namespace game
