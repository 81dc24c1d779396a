// Vaulter — the consent scene's stand-in: opens the start scene (build number 1) at once.
//
// The privacy consent screen goes here once it is part of the game; until then nobody has to agree to anything
// and the game goes straight on.
#pragma once

#include "engine/core/core.h"

namespace game {

class OpenStartScene : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
