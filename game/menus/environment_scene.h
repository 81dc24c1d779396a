// Vaulter — the gameplay scene of a classic environment: MConstants::Env_1, Env_2 or Env_3 for environment 1, 2
// or 3 (all three name "Vaulter_Levels"; the environment's look comes from the save record's CurrentEnvironment).
#pragma once

#include <string>

namespace game {

/// The scene name of `environment`; empty for any other number.
std::string EnvironmentSceneName(int environment);
/// Starts loading that scene (in the background when `async`); false, loading nothing, for another number.
bool LoadEnvironmentScene(int environment, bool async);

}  // namespace game
