// Vaulter — the race in a scripted run's state line: "opponents", a list of {"lap", "waypoint", "position"} per
// opponent of the level being played (its lap counter, the waypoint it heads for and its place among all racers),
// empty on a level without opponents and null outside the gameplay scene; "place", the player's place in a race
// (null when there is no race).
#pragma once

#include "engine/core/core.h"

namespace game {

void AddRaceState(engine::Json& state);

}  // namespace game
