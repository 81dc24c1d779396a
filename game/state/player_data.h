// Vaulter — the defaults of a fresh save record, set on the defaults object beside the PlayerDataController
// (assets/Prefabs/PlayerDataDefaults.json). Only PlayerGold, PlayerCash, TotalLevels and the two lists are used.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/state/data_container_car.h"
#include "game/state/player_environment_default_data.h"

namespace game {

class PlayerData : public engine::Component {
 public:
  int PlayerGold = 100;
  int PlayerCash = 100;
  int CurrentPlayerLevel = 1;
  int CurrentMode = 1;
  int TotalLevels = 15;  ///< a fresh record gets one star entry per level
  std::vector<engine::Ref<DataContainerCar>> CarsList;
  std::vector<engine::Ref<PlayerEnvironmentDefaultData>> envioronmentList;
};

}  // namespace game
