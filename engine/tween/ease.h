// Vaulter engine — easing curves for tweens.
//
// Robert Penner's easing equations, in their usual closed forms: each maps the linear progress t (0 … 1) of a tween
// to the eased progress, 0 at t = 0 and 1 at t = 1. Back and Elastic overshoot outside 0 … 1 on the way.
// Tweens default to OutQuad; sequences default to Linear (their steps carry their own easing).
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear = 0,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Count
};

namespace Easing {
/// Eased progress for linear progress `t`; t is clamped to 0 … 1 first.
float Evaluate(Ease ease, float t);
/// "OutQuad", "InOutBack"…; "Linear" for values out of range.
const char* Name(Ease ease);
/// The easing with that name; `fallback` when the name is unknown (animation settings read from JSON).
Ease FromName(const char* name, Ease fallback = Ease::OutQuad);
}  // namespace Easing

}  // namespace engine
