// Vaulter — root of "LoadScene": the loading bar between the hub (or a result panel) and the gameplay scene.
#pragma once

#include "engine/core/core.h"

namespace game {

class LoadScene : public engine::Component {
 public:
  /// Time scale back to 1; the load panel comes up, the hub and the level selection go, and the bar's end loads
  /// "Vaulter_Levels".
  void Start() override;
};

}  // namespace game
