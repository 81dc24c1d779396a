/*
 * Derives one gain from the car's upgrade level, scales speed, engine, steering and grip by damped
 * shares of it, and sizes the nitro from the N2O rating and the car's mass. The tuning is
 * multiplied in place, so a second Apply on the same controller would compound it.
 */
#include "game/level/car_upgrades.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kSpeedShare = 0.5f;
constexpr float kAccelerationShare = 0.5f;
constexpr float kControlShare = 0.25f;
constexpr float kNitroSecondsPerRating = 1.0f / 20.0f;
constexpr float kNitroPushPerKg = 5.0f;  // N per kg: about half a g

// A gain of 1.21 with a share of 0.5 gives 1.105; a gain of 1 gives 1 for any share.
float Share(float gain, float share) { return 1.0f + share * (gain - 1.0f); }
}  // namespace

float CarUpgrades::RatingGain(const PlayerCar& car) {
  return std::pow(1.1f, static_cast<float>(std::clamp(car.UpgradeLevel, 0, 20)));
}

void CarUpgrades::Apply(const PlayerCar& car, engine::CarController& c) {
  const float gain = RatingGain(car);
  c.maxSpeed *= Share(gain, kSpeedShare);
  const float pull = Share(gain, kAccelerationShare);
  c.engineTorque *= pull;
  c.enginePower *= pull;
  const float control = Share(gain, kControlShare);
  c.maxSteerAngle *= control;
  c.highSpeedSteerAngle *= control;
  c.gripScale *= control;
  const engine::Rigidbody* rb = c.rigidbody();
  const float mass = rb ? rb->mass : 1000.0f;
  c.nitroCapacity = std::max(0.0f, car.N2O) * kNitroSecondsPerRating;
  c.nitroForce = c.nitroCapacity > 0 ? kNitroPushPerKg * mass : 0.0f;
  c.FillNitro();
}

}  // namespace game
