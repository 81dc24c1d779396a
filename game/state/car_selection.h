// Vaulter — which car the player drives: one place for every screen that chooses a car (the car shop, the garage)
// and for the gameplay scene that spawns it.
//
// A choice lives in the save record (CurrentSelectedVehicle, written to disk with the record's next save) and in
// two preferences that are flushed at once ("Car_CurrentSelect", "Racingcar_FirstTime"), so a choice survives a
// restart even when the record was not saved since. Once a car has been chosen this way the preference wins over
// the record's stored value.
#pragma once

#include "game/state/player_data_serializeable.h"

namespace game::CarSelection {

/// Makes car `number` (1-based) the current car, in the record and in the preferences.
void Select(PlayerDataSerializeable& record, int number);
/// Copies the preference into the record when a car was ever chosen through Select.
void ApplyStoredChoice(PlayerDataSerializeable& record);
/// The current car's number (1-based) after ApplyStoredChoice on the live record; 1 without a save-record
/// controller.
int Current();

}  // namespace game::CarSelection
