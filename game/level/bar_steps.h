// Vaulter — the steps of the start and loading bars: one every `interval` seconds of real time, on deadlines fixed
// from the start of the fill. A step that lands a frame late does not push the later ones back, so ten steps of
// 0.1 s end one second after the start (each wait counted from the frame that ended the last one would add up to
// a frame per step).
#pragma once

#include <algorithm>

#include "engine/core/time.h"

namespace game {

class BarSteps {
 public:
  explicit BarSteps(float interval = 0.1f) : start_(engine::Time::realtimeSinceStartup()), interval_(interval) {}
  /// Seconds of real time to wait for the next step (0 when it is due already).
  float Next() {
    ++step_;
    return std::max(0.0f, start_ + interval_ * static_cast<float>(step_) - engine::Time::realtimeSinceStartup());
  }

 private:
  float start_, interval_;
  int step_ = 0;
};

}  // namespace game
