// Vaulter — a stand-alone screen's back handling: hides its back object when enabled, and the back key (Escape)
// then leaves the game.
#pragma once

#include "engine/core/core.h"

namespace game {

class OnBack : public engine::Component {
 public:
  engine::Ref<engine::GameObject> back;

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
