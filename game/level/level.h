// Vaulter — one level of the gameplay scene: its start point, intro cameras, opponents and time rule.
//
// Everything a level owns sits under its own object ("Level3"), which LevelsManager activates when that level is
// played. Opponent cars (the AI car component, TavikSmartAICar) are released one after another once the intro
// cameras are switched off; with the save record's CurrentMode 1 they are switched off as the level turns on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {

class Level : public engine::Component {
 public:
  /// Opponent car objects, in release order.
  std::vector<engine::Ref<engine::GameObject>> smartCarList;
  /// Position and rotation of the player's car at the start.
  engine::Ref<engine::GameObject> LastKnownPosition;
  /// Intro camera objects, switched off by DeActiveCameras.
  std::vector<engine::Ref<engine::GameObject>> CamerasList;
  bool isTimedMission = false;
  bool isSurvivalMission = false;
  /// Seconds of the level's time rule.
  float time = 0;
  /// Optional intro ("story") camera object.
  engine::Ref<engine::GameObject> storyCamera;

  /// The save record's CurrentMode without and with opponents on the track.
  static constexpr int kModeWithoutOpponents = 1, kModeWithOpponents = 2;
  /// The component type that drives an opponent car; activeCars enables that component.
  static inline std::string opponentComponentType = "TavikSmartAICar";

  /// With CurrentMode 1 in the save record the opponents are switched off.
  void OnEnable() override;
  /// Intro cameras off, then the opponents released every 1.5 s of game time, the first at once.
  void DeActiveCameras();
  /// Enables the next opponent's driving component.
  void activeCars();
  /// How many opponents have been released.
  int releasedCars() const { return index; }

 private:
  int index = 0;
};

}  // namespace game
