// Vaulter — a swinging decoration or obstacle: rocks about its local Z axis, sin(_Time / _Period) × _Angle degrees.
#pragma once

#include "engine/core/core.h"

namespace game {

class Rotator : public engine::Component {
 public:
  /// Swing amplitude, degrees.
  float _Angle = 30;
  /// The swing is sin(_Time / _Period): one full swing takes 2π × _Period seconds.
  float _Period = 1;
  /// Accumulated time; a start value puts neighbours out of step.
  float _Time = 0;

  void Update() override;
  /// Sets the rotation for the current _Time (what Update does after advancing it).
  void ApplySwing();
};

}  // namespace game
