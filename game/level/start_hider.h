// Vaulter — a start-line object (a banner, a ribbon) that disappears once the player's car has driven through it.
#pragma once

#include "engine/core/core.h"

namespace game {

class StartHider : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
