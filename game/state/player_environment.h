// Vaulter — one environment's entry in the save record.
#pragma once

namespace game {

struct PlayerEnvironment {
  int ID = 0;  ///< environment number, 1-based
  int UnlockPrice = 0;
  bool isLocked = false;

  bool operator==(const PlayerEnvironment&) const = default;
};

}  // namespace game
