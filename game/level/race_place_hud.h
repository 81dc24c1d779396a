// Vaulter — RacePlaceHud: the race corner of the HUD on levels raced against opponents: the player's place among the
// racers ("2nd / 4", "第2名 / 4") and the lap ("Lap 1/2", "第1/2圈"). It hides itself when there is no race.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class RacePlaceHud : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> placeText;
  engine::Ref<engine::ui::Text> lapText;

  void LateUpdate() override;

  /// "1st", "2nd", "3rd", "4th" … (English) or "第1名" (Chinese).
  static std::string PlaceWord(int place, bool chinese);
  static std::string PlaceLine(int place, int racers, bool chinese);
  static std::string LapLine(int lap, int laps, bool chinese);
};

}  // namespace game
