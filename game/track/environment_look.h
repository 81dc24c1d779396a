// Vaulter — the three environments of the classic menus as a look laid over every level.
//
// "levels/environments.json" lists the environments in number order. Environment 1 keeps each level's own look;
// an environment with a "look" object replaces the level's sky, fog, ambient light, sun and track palette (slab,
// accent, rails, road) with its own, and its weather or street lamps when it names them. The save record's
// CurrentEnvironment picks the environment, so buying one changes what the player sees in every level.
// A broken file is logged with the file and the key, and the levels keep their own look.
#pragma once

#include <string>
#include <vector>

#include "game/track/track_data.h"

namespace game {

struct EnvironmentLook {
  /// Resource path of the file.
  static inline std::string file = "levels/environments";

  struct Entry {
    int id = 0;
    std::string nameEn, nameZh;
    bool hasLook = false;
    LookDef look;
    bool setsWeather = false, setsLamps = false;
  };

  /// The environments of the file (read each call; empty with the error logged when it is broken).
  static std::vector<Entry> Load(std::string* error = nullptr);
  /// Lays environment `environment`'s look over `look`; an unknown number or one without a look changes nothing.
  static void Apply(int environment, LookDef& look);
  /// Apply with the save record's CurrentEnvironment (nothing without a record).
  static void ApplyCurrent(LookDef& look);
};

}  // namespace game
