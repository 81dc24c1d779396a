// Vaulter — the save record of the driving game: currencies, rank, every car and environment, stars per level, the
// selections and a few flags. Held by PlayerDataController for the whole run and written whole to "/GameState.Gd".
#pragma once

#include <string>
#include <vector>

#include "engine/nrbf/value.h"
#include "game/state/player_car.h"
#include "game/state/player_environment.h"

namespace game {

/// Members in file order. The values here are what the record's own constructor gives, before the defaults object
/// is applied (PlayerDataController::LoadSaveDeafultData); its lists start empty.
struct PlayerDataSerializeable {
  int PlayerGold = 10000;       ///< gold of the classic menus: level rewards, skips, unlocks
  int PlayerCash = 100000;      ///< cash, spent on car upgrades
  int Rank = 1;                 ///< raised by the level-up popup; opponents get faster with it
  int xpoints = 0;              ///< experience added at level end
  std::vector<PlayerCar> CarsList;  ///< every car, in car-number order
  std::vector<int> StarsList;       ///< best stars (0 to 3) per level: entry n - 1 is level n
  std::vector<PlayerEnvironment> envioronmentList;  ///< every environment, in environment-number order
  int CurrentSelectedVehicle = 1;  ///< selected car number, 1-based
  int CurrentMode = 1;             ///< with 1 a level runs without opponent cars
  int CurrentEnvironment = 1;      ///< selected environment number, 1-based
  int SelectedControl = 0;         ///< 0 on-screen buttons, 1 tilt, 2 steering wheel
  bool isSoundOn = true;
  bool isPromoClicked = false;     ///< hides the classic main menu's promotion icon
  int currentSelectLevel = 1;      ///< the level chosen last, 1-based
  bool isRateUSDone = false;
  bool isNotFirstTime = false;
  int LastUnlockedLevel = 1;       ///< highest unlocked level of the classic level list
  float BestTime = 500000;

  bool operator==(const PlayerDataSerializeable&) const = default;
};

/// The record as the value tree of its .Gd file.
engine::nrbf::Value ToNrbf(const PlayerDataSerializeable& record);
/// Reads a save record from a .Gd tree; false with a message naming the member when the tree is not one.
bool FromNrbf(const engine::nrbf::Value& tree, PlayerDataSerializeable& out, std::string* error);

}  // namespace game
