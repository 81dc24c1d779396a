// Vaulter — RaceStart: on a level raced against opponents, switches the intro cameras off and starts releasing the
// opponents (Level::DeActiveCameras) at the moment the run starts, when the player's car is let go.
#pragma once

#include "engine/core/core.h"

namespace game {

class RaceStart : public engine::Component {
 public:
  void FixedUpdate() override;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace game
