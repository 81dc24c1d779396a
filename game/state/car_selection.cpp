/*
 * Keeps the chosen car in step between the save record and the preferences, and copies a stored
 * choice over the record before Current reads it.
 */
#include "game/state/car_selection.h"

#include "engine/core/core.h"
#include "game/state/player_data_controller.h"

namespace game::CarSelection {

namespace {
constexpr const char* kSelectKey = "Car_CurrentSelect";
constexpr const char* kChosenKey = "Racingcar_FirstTime";
}  // namespace

void Select(PlayerDataSerializeable& record, int number) {
  record.CurrentSelectedVehicle = number;
  engine::PlayerPrefs::SetInt(kSelectKey, number);
  engine::PlayerPrefs::SetInt(kChosenKey, 1);
  engine::PlayerPrefs::Save();
}

void ApplyStoredChoice(PlayerDataSerializeable& record) {
  // The separate flag tells a real choice from none, so a number never stored cannot replace the
  // record's car.
  if (engine::PlayerPrefs::GetInt(kChosenKey) != 0) record.CurrentSelectedVehicle = engine::PlayerPrefs::GetInt(kSelectKey);
}

int Current() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (!pdc) return 1;
  ApplyStoredChoice(pdc->playerData);
  return pdc->playerData.CurrentSelectedVehicle;
}

}  // namespace game::CarSelection
