// Vaulter — save files as JSON, the form `vaulter-save dump` prints and `vaulter-save write` reads, and the form the
// scripted run's state line embeds.
//
// Any .Gd value tree converts, without loss, to JSON and back:
//
//   object   {"class": "PlayerCar", "library": "Assembly-CSharp, ...", "members": [ member, ... ]}
//            ("library" is absent for a runtime class)
//   member   {"name": "Speed", "type": "Single", "value": 110.0}
//            "type" is left out when the value implies it: true/false (Boolean), an integer (Int32), a string
//            (String), an object, list or array (their own type). Floats, other integer types and nulls carry it.
//   list     {"list": <type>, "capacity": 8, "version": 5, "items": [ ... ]}
//   array    {"array": <type>, "shape": "Single", "lengths": [3], "elements": [ ... ]}  (+ "lowerBounds" for the
//            offset shapes)
//   type     "Int32", "Single", "Boolean", ... "String", "Object", "Int32[]", "String[]", "Object[]",
//            {"class": "System.Version"} (a runtime class) or {"class": "PlayerCar", "library": "..."}
//   values   Boolean true/false; integer types as integers; Single/Double as numbers (or "NaN", "Infinity",
//            "-Infinity"); Char as a one-character string; Decimal as its text; TimeSpan as ticks; DateTime as its
//            stored 64-bit value; null as null. Where the declared type is Object, a primitive is written
//            {"type": "Int32", "value": 5}.
//
// Members and items stay in file order (they are arrays).
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/reflect.h"
#include "engine/nrbf/value.h"
#include "game/state/player_data_serializeable.h"
#include "game/state/promo_data_srialized.h"

namespace game {

/// JSON that does not describe a save tree; what() reads "<json path>: <reason>" ("$.members[3].value: ...").
class SaveJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A .Gd value tree as JSON.
engine::Json SaveTreeToJson(const engine::nrbf::Value& tree);
/// The tree a JSON text describes. Throws SaveJsonError.
engine::nrbf::Value SaveTreeFromJson(const engine::Json& json);

/// The save record as `vaulter-save dump` prints its file.
engine::Json SaveRecordToJson(const PlayerDataSerializeable& record);
/// The promotion record as `vaulter-save dump` prints its file.
engine::Json PromoRecordToJson(const PromoDataSrialized& record);

}  // namespace game
