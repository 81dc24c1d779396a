// Vaulter — developer keys: P all but stops the game, R sets it going again, S saves a screenshot named after the
// local time ("2024-05-01_12-00-00.png") in the data folder. Not placed in the shipped scenes: S also brakes.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

class ScreenShotTaker : public engine::Component {
 public:
  /// The time scale key P sets.
  static constexpr float kPausedScale = 0.0001f;
  /// How much larger than the screen the shot is meant to be.
  static constexpr int kSuperSize = 4;

  /// The file the next screenshot goes to.
  static std::string ScreenshotPath();

  void Update() override;
};

}  // namespace game
