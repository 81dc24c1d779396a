// Vaulter — the start of a run: holds the car while the level's story camera and mission description are shown,
// then releases the driving controls.
//
// A level with a story camera shows it with the mission panel (MissionInfo); the panel's start control calls
// StartGame. A level without one starts at once. Until then the on-screen driving buttons are hidden and the race
// clock stands still; on the desktop the keyboard would still drive, so the player's car is held as well.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "engine/vehicle/driving_buttons.h"

namespace game {

class ReadyToGO : public engine::Component {
 public:
  /// Count text objects; all are hidden when the run is released.
  std::vector<engine::Ref<engine::GameObject>> TextArray;
  /// Full-screen cover; hidden when the run is released.
  engine::Ref<engine::GameObject> blackImage;
  /// The on-screen driving buttons.
  engine::Ref<engine::DrivingButtons> drivingButtons;
  /// The mission description panel shown during the intro.
  engine::Ref<engine::GameObject> MissionInfo;
  /// The mission panel's title and description, filled from the level's MissionDescription when there is one.
  engine::Ref<engine::ui::Text> missionTitle;
  engine::Ref<engine::ui::Text> missionText;

  /// Releases the run: the clock starts, the story camera and the mission panel go, the driving buttons come back.
  void StartGame();
  /// True from StartGame on.
  bool released() const { return released_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FillMission();
  void HoldCar();
  bool released_ = false;
};

}  // namespace game
