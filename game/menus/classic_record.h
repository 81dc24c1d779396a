// Vaulter — the save record as the classic menus read it: the record itself, the selected car and the current
// environment (nullptr when there is no record or the number lies outside the lists, so a broken record cannot
// make a screen read past a list).
#pragma once

#include "game/state/car_selection.h"
#include "game/state/player_data_controller.h"

namespace game::classic {

inline PlayerDataSerializeable* Record() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  return pdc ? &pdc->playerData : nullptr;
}

/// Saves the record (false without one).
inline bool SaveRecord() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  return pdc && pdc->Save();
}

/// The selected car as the shared car selection (CarSelection) has it.
inline PlayerCar* SelectedCar() {
  PlayerDataSerializeable* r = Record();
  if (!r) return nullptr;
  const int n = CarSelection::Current();
  if (n < 1 || n > static_cast<int>(r->CarsList.size())) return nullptr;
  return &r->CarsList[static_cast<size_t>(n - 1)];
}

inline PlayerEnvironment* CurrentEnvironmentEntry() {
  PlayerDataSerializeable* r = Record();
  if (!r || r->CurrentEnvironment < 1 || r->CurrentEnvironment > static_cast<int>(r->envioronmentList.size()))
    return nullptr;
  return &r->envioronmentList[static_cast<size_t>(r->CurrentEnvironment - 1)];
}

}  // namespace game::classic
