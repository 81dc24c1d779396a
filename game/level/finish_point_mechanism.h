// Vaulter — the two gates of a lap race: the validating gate in front of the line, and the line itself.
//
// Passing the validating gate makes the next crossing of the line valid and removes the hurdle that blocks the line
// at the start. Each valid crossing counts a lap; the crossing after the last lap ends the run, the player placed
// behind every opponent that finished first. Opponent cars count their own laps at the line and brake to a stop
// once they are through.
#pragma once

#include "engine/core/core.h"
#include "game/level/trigger_presence.h"

namespace game {

class FinishPointMechanism : public engine::Component {
 public:
  /// True for the validating gate before the line, false for the line.
  bool isfinishLineCorectChecker = false;
  /// A barrier removed when the validating gate is passed.
  engine::Ref<engine::GameObject> hurdle;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void PlayerCrossed();
  void OpponentCrossed(engine::Collider& other);
  TriggerPresence presence_;
};

}  // namespace game
