// Vaulter — root of the start scene: shows the start panel with its loading bar.
#pragma once

#include "engine/core/core.h"

namespace game {

class StartScene : public engine::Component {
 public:
  /// Time scale back to 1, then the start panel.
  void Start() override;
};

}  // namespace game
