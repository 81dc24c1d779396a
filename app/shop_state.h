// Scripted runs: the state keys of the player's car in the gameplay scene — car (its 1-based number), skin and wear
// (the numbers it shows, -1 for none). Absent outside the gameplay scene and for a car the shops did not dress.
#pragma once

#include <nlohmann/json.hpp>

namespace app {

void AddShopState(nlohmann::json& state);

}  // namespace app
