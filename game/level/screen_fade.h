// Vaulter — a full-screen cover that fades every time it is switched on (the start of a level, a car swap).
//
// On an object with an Image: its alpha goes from `from` to `to` over `duration` seconds of real time, then the
// object switches itself off (when `to` is 0) so it no longer covers anything.
#pragma once

#include "engine/core/core.h"

namespace game {

class ScreenFade : public engine::Component {
 public:
  float from = 1;
  float to = 0;
  float duration = 0.8f;

  /// 0 … 1 through the current fade.
  float progress() const { return duration > 0 ? elapsed_ / duration : 1.0f; }

  void OnEnable() override;
  void Update() override;

 private:
  void Apply(float alpha);
  float elapsed_ = 0;
};

}  // namespace game
