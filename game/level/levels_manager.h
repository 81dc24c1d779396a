// Vaulter — the levels of the gameplay scene: turns the chosen level number into the one active level.
//
// Level n is Levels[n − 1]. In free mode the free-drive level is activated instead. One LevelsManager lives per
// gameplay scene and is reached through LevelsManager::instance, replaced every time the scene loads.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "game/level/level.h"

namespace game {

class LevelsManager : public engine::Component {
 public:
  static engine::Ref<LevelsManager> instance;

  /// Level n is Levels[n − 1].
  std::vector<engine::Ref<Level>> Levels;
  int currentLevelsNumbersOfLaps = 2;
  int totalVehicleReachedBeforePlayer = 0;
  int PlayerPosition = 0;
  int PlayerLaps = 0;
  /// Activated instead of a level in free mode.
  engine::Ref<engine::GameObject> freeModeLevel;
  /// Given to a checkpoint once it is passed.
  std::shared_ptr<engine::Material> greenCheckPointMaterial;

  /// Sets the instance and activates the current level (or the free-drive level).
  void Awake() override;
  void OnDestroy() override;

  /// The level being played (Levels[CurrentLevelNumber − 1]); nullptr when the number is out of range.
  Level* CurrentLevel() const;
  /// Activates the current level's story camera if it has one.
  bool ShowStoryCamera();
  void HideStoryCamera();
};

}  // namespace game
