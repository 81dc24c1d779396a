/*
 * Adds the race to a state object, taking both the opponents' list and the player's place from
 * RaceStandings.
 */
#include "game/level/race_state.h"

#include "game/ai/tavik_smart_ai_car.h"
#include "game/level/levels_manager.h"
#include "game/level/race_standings.h"

namespace game {

void AddRaceState(engine::Json& state) {
  RaceStandings* race = RaceStandings::instance.get();
  // With a LevelsManager but no race this stays an empty array; null marks that there is no
  // manager at all.
  engine::Json opponents = LevelsManager::instance ? engine::Json::array() : engine::Json(nullptr);
  if (race)
    for (TavikSmartAICar* car : race->opponents())
      opponents.push_back({{"lap", car->currentLap}, {"waypoint", car->currentWaypoint}, {"position", race->PlaceOf(car)}});
  state["opponents"] = opponents;
  state["place"] = race ? engine::Json(race->place()) : engine::Json(nullptr);
}

}  // namespace game
