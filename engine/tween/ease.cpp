/*
 * Turns the linear progress of a tween into eased progress and translates between curves and their
 * names. Evaluate clamps its input, answers the two end points itself and passes what lies between
 * to Eval, a switch with a closed formula for each curve. The formulas run in double and are
 * narrowed to float at the end. Name and FromName share one table, which has to follow the order
 * of the Ease enum.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;              // the classic 10 % overshoot
constexpr double kBackInOut = kBack * 1.525;
// Angular step for a sine fed with 10 t: one swing takes 3 units, or 0.3 of the tween. The in-out
// version below is fed with 20 t and swings once in 4.5 units, or 0.225.
constexpr double kElastic = 2.0 * kPi / 3.0;
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

// Multiplies N - 1 times, with N fixed at compile time: Pow<3>(x) is x * x * x.
template <int N>
double Pow(double x) {
  double r = x;
  for (int i = 1; i < N; ++i) r *= x;
  return r;
}

// Four parabolas of the same steepness, each shifted to its own low point; neighbours meet at 1,
// where the ball hits the floor. For t = 0.5 the second applies: t - 1.5 / 2.75 is about -0.04545,
// its square times 7.5625 is 0.015625, and adding 0.75 gives 0.765625.
double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
  if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Expects t within 0 … 1, as Evaluate ensures; beyond that the Circ curves would take the root of
// a negative number. A value that matches no curve falls through to the linear result.
double Eval(Ease e, double t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine: return std::sin(t * kPi / 2.0);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - Pow<2>(-2.0 * t + 2.0) / 2.0;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0 - Pow<3>(1.0 - t);
    case Ease::InOutCubic: return t < 0.5 ? 4.0 * t * t * t : 1.0 - Pow<3>(-2.0 * t + 2.0) / 2.0;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0 - Pow<4>(1.0 - t);
    case Ease::InOutQuart: return t < 0.5 ? 8.0 * Pow<4>(t) : 1.0 - Pow<4>(-2.0 * t + 2.0) / 2.0;
    case Ease::InQuint: return Pow<5>(t);
    case Ease::OutQuint: return 1.0 - Pow<5>(1.0 - t);
    case Ease::InOutQuint: return t < 0.5 ? 16.0 * Pow<5>(t) : 1.0 - Pow<5>(-2.0 * t + 2.0) / 2.0;
    // The formula alone would give 2^-10, about 0.001, at t = 0, hence the explicit end value.
    case Ease::InExpo: return t <= 0.0 ? 0.0 : std::exp2(10.0 * t - 10.0);
    case Ease::OutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::exp2(-10.0 * t);
    case Ease::InOutExpo:
      if (t <= 0.0) return 0.0;
      if (t >= 1.0) return 1.0;
      return t < 0.5 ? std::exp2(20.0 * t - 10.0) / 2.0 : (2.0 - std::exp2(-20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - Pow<2>(-2.0 * t + 2.0)) + 1.0) / 2.0;
    case Ease::InElastic:
      if (t <= 0.0) return 0.0;
      if (t >= 1.0) return 1.0;
      return -std::exp2(10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * kElastic);
    case Ease::OutElastic:
      if (t <= 0.0) return 0.0;
      if (t >= 1.0) return 1.0;
      return std::exp2(-10.0 * t) * std::sin((t * 10.0 - 0.75) * kElastic) + 1.0;
    case Ease::InOutElastic:
      if (t <= 0.0) return 0.0;
      if (t >= 1.0) return 1.0;
      return t < 0.5 ? -(std::exp2(20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) / 2.0
                     : (std::exp2(-20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) / 2.0 + 1.0;
    case Ease::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1.0 + (kBack + 1.0) * Pow<3>(t - 1.0) + kBack * Pow<2>(t - 1.0);
    // Both halves reach 0.5 at t = 0.5, so the switch between them does not jump.
    case Ease::InOutBack:
      return t < 0.5 ? (Pow<2>(2.0 * t) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                     : (Pow<2>(2.0 * t - 2.0) * ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) + 2.0) / 2.0;
    // The in curve is the out curve turned around: at t = 0.5 it gives 1 - 0.765625 = 0.234375.
    case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    case Ease::Count: break;
  }
  return t;
}

// Indexed by the enum's value, so a new curve needs its name at the same place here. A name left
// out would shift those after it and leave a null at the end, which FromName would pass to strcmp.
const char* const kNames[static_cast<int>(Ease::Count)] = {
    "Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
    "InCubic",    "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
    "OutQuint",   "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
    "InOutCirc",  "InElastic",  "OutElastic",   "InOutElastic", "InBack",  "OutBack",     "InOutBack",
    "InBounce",   "OutBounce",  "InOutBounce"};
}  // namespace

namespace Easing {
float Evaluate(Ease ease, float t) {
  double x = t < 0.0f ? 0.0 : (t > 1.0f ? 1.0 : static_cast<double>(t));
  // The curves meet their end points exactly, whatever rounding the formulas do on the way.
  if (x == 0.0) return 0.0f;
  if (x == 1.0) return 1.0f;
  return static_cast<float>(Eval(ease, x));
}

const char* Name(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < static_cast<int>(Ease::Count) ? kNames[i] : "Linear";
}

// Matches exactly, including case: "outquad" is unknown and gives the fallback, as does a null
// name.
Ease FromName(const char* name, Ease fallback) {
  if (!name) return fallback;
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i)
    if (std::strcmp(name, kNames[i]) == 0) return static_cast<Ease>(i);
  return fallback;
}
}  // namespace Easing

}  // namespace engine
