/*
 * Reads live scene objects on each call and stores nothing between calls: the speed comes from the
 * car under the player's control, gates and laps from the active track builder. Without an active
 * track the counts stay at zero, while AddStateKeys writes nulls, so a reader can tell no run from
 * a run at zero.
 */
#include "game/track/run_figures.h"

#include <algorithm>
#include <cmath>

#include "game/level/levels_manager.h"
#include "game/level/player_car_spawner.h"
#include "game/track/track_builder.h"

namespace game::run_figures {

// If several cars qualify, the last in the live list wins. The spawner's car is only a fallback
// for when none is controllable, active and not about to be destroyed.
engine::CarController* PlayerCar() {
  engine::CarController* car = nullptr;
  for (engine::CarController* c : engine::CarController::Live())
    if (c->canControl && c->gameObject().activeInHierarchy() && !c->gameObject().destroyRequested()) car = c;
  if (!car)
    if (PlayerCarSpawner* sp = PlayerCarSpawner::instance.get()) car = sp->playerCar.get();
  return car;
}

float SpeedKmh() {
  engine::CarController* car = PlayerCar();
  return car ? car->speed() : 0.0f;
}

GateCount Gates() {
  GateCount g;
  TrackBuilder* track = TrackBuilder::Active();
  if (!track) return g;
  for (const auto& gate : track->gates()) {
    engine::GameObject* o = gate.get();
    ++g.total;
    // A gate whose object no longer exists counts as passed too.
    if (!o || !o->activeSelf()) ++g.passed;
  }
  return g;
}

LapCount Laps() {
  LapCount l;
  TrackBuilder* track = TrackBuilder::Active();
  LevelsManager* levels = LevelsManager::instance.get();
  if (!track || !levels || !track->data() || track->data()->mission.kind != MissionKind::Laps) return l;
  l.lapLevel = true;
  // At least 1, because std::clamp needs its upper bound no lower than its lower one. With 3 laps,
  // PlayerLaps 0 gives lap 1 and 4 gives lap 3.
  l.laps = std::max(1, levels->currentLevelsNumbersOfLaps);
  // PlayerLaps counts the crossings of the line; the first one starts lap 1.
  l.lap = std::clamp(levels->PlayerLaps, 1, l.laps);
  return l;
}

void AddStateKeys(engine::Json& state) {
  if (!TrackBuilder::Active()) {
    state["speed"] = nullptr;
    state["gates"] = nullptr;
    return;
  }
  state["speed"] = std::round(SpeedKmh() * 10.0f) / 10.0f;
  GateCount g = Gates();
  state["gates"] = engine::Json::array({g.passed, g.total});
}

}  // namespace game::run_figures
