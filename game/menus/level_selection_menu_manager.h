// Vaulter — the classic level grid: one button per level file ("levels/level<n>.json", numbered from 1 with no
// gaps), built from the button template when the grid is created, so new levels appear without a change here.
//
// An unlocked level drives at once in the current environment; the next locked one offers a rewarded video
// ("UnlockLevel") that unlocks it; levels further on do nothing.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/menus/level_ui_controller.h"

namespace game {

class MainMenuManager;

class LevelSelectionMenuManager : public engine::Component {
 public:
  static engine::Ref<LevelSelectionMenuManager> Instance;

  /// The classic menu manager (the live one when empty).
  engine::Ref<MainMenuManager> menuManger;
  /// Every level button of the grid, in level order.
  std::vector<engine::Ref<LevelUIController>> levelsList;
  /// The level button template and the object the buttons go under.
  engine::PrefabRef levelButtonTemplate;
  engine::Ref<engine::Transform> grid;

  /// The number of consecutive level files from level 1.
  static int LevelFileCount();

  /// Becomes Instance and builds the grid.
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void onLevelClick(LevelUIController& level);
  /// Drives the selected level in the current environment (the scene loads on the next frame, under the loading
  /// popup).
  void SelectEnviornMent();
  void LoadLevel();
  /// After a watched video: the next level unlocked and selected, the grid redrawn.
  void UnlockLevel();

 private:
  void BuildGrid();
};

}  // namespace game
