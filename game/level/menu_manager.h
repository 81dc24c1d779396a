// Vaulter — an old menu component: the back key quits, and two buttons load the original race tracks.
#pragma once

#include "engine/core/core.h"

namespace game {

class MenuManager : public engine::Component {
 public:
  void Update() override;
  void playCarScene();
  void playBikeScene();
};

}  // namespace game
