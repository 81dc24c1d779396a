// Vaulter — what the garage's upgrades do on the road: a car's four ratings from the save record tune the player's
// car when it is spawned.
//
// Every upgrade raises a rating by 10 % (compounding), so a rating over its fresh value is 1.1 to the power of the
// car's upgrade level. A fresh car drives exactly as its template is tuned; from there:
//   Speed         the limiter's top speed grows by half the rating's gain (+30 % when fully upgraded);
//   Acceleration  the engine's torque and power grow by half the rating's gain;
//   Control       the steering lock and the tyres' sideways grip grow by a quarter of the rating's gain;
//   N2O           the nitro tank holds N2O / 20 seconds of a push of 5 N per kilogram of car.
// The gains are damped so that the levels' jumps, tuned for the fresh cars, still land with an upgraded one.
#pragma once

#include "engine/vehicle/car_controller.h"
#include "game/state/player_car.h"

namespace game {

struct CarUpgrades {
  /// How much stronger a rating of `car` is than the fresh car's (1 for a car never upgraded).
  static float RatingGain(const PlayerCar& car);
  /// Tunes `controller` (fresh from its template) for `car`'s ratings and fills its nitro tank.
  static void Apply(const PlayerCar& car, engine::CarController& controller);
};

}  // namespace game
