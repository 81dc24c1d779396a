// Vaulter — the numbered levels the game ships: assets/levels/level1.json, level2.json, … without a gap.
//
// Everything that needs "the last level" (the win panel's carry-on, the unlocks, `--level N`) asks here, so that a
// new level file is all it takes to add a level.
#pragma once

#include <string>

namespace game::LevelCatalog {

/// The number of the last level: the highest n with levels/level1 … levels/level<n> all present (0 when none).
int LastLevel();
/// Whether level `n` (1-based) is one of them.
bool Exists(int n);
/// "1–7" for messages: the level numbers there are.
std::string Describe();

}  // namespace game::LevelCatalog
