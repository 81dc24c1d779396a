// Vaulter — an indicator that only means something with opponents on the track: hidden in the default mode
// (the save record's CurrentMode 1, where levels run without opponents).
#pragma once

#include "engine/core/core.h"

namespace game {

class IndicatorController : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
