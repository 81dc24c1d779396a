// Vaulter — the figures of a run that the HUD shows and the scripted state reports: the car's speed, the gates
// passed of the level's total, the lap on a lap level.
#pragma once

#include "engine/core/reflect.h"
#include "engine/vehicle/car_controller.h"

namespace game::run_figures {

/// The car the player drives now (after a car swap the new one); nullptr outside a run.
engine::CarController* PlayerCar();
/// The player's car's speed in km/h (0 without a car).
float SpeedKmh();

struct GateCount {
  int passed = 0;
  int total = 0;
};
/// Gates of the level being played: a passed gate vanishes, so the passed ones are those switched off.
GateCount Gates();

struct LapCount {
  bool lapLevel = false;
  int lap = 0;   // the lap being driven, 1 … laps (laps once the last is done)
  int laps = 0;
};
LapCount Laps();

/// The scripted state line's keys of a run: "speed" (km/h, one decimal) and "gates" ([passed, total]); both null
/// outside the gameplay scene's run (no active track).
void AddStateKeys(engine::Json& state);

}  // namespace game::run_figures
