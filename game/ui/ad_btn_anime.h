// Vaulter — the rocking of an advertisement button: it tilts to 20 degrees and back, endlessly, on real time.
#pragma once

#include "engine/core/core.h"

namespace game {

class AdBtnAnime : public engine::Component {
 public:
  /// Seconds for one tilt.
  float fadeTime = 1.0f;

  void Start() override;
};

}  // namespace game
