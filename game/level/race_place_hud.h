<<<<<<<< HEAD:game/level/race_position_hud.h
// Vaulter — RacePositionHud: the player's place on the HUD of a level raced against opponents: "2nd / 5",
// "第2名 / 5" (place among all racers). The lap shows in the HUD's own race panel.
========
// Vaulter — RacePlaceHud: the race corner of the HUD on levels raced against opponents: the player's place among the
// racers ("2nd / 4", "第2名 / 4") and the lap ("Lap 1/2", "第1/2圈"). It hides itself when there is no race.
>>>>>>>> main:game/level/race_place_hud.h
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

<<<<<<<< HEAD:game/level/race_position_hud.h
class RacePositionHud : public engine::Component {
========
class RacePlaceHud : public engine::Component {
>>>>>>>> main:game/level/race_place_hud.h
 public:
  engine::Ref<engine::ui::Text> placeText;

  void LateUpdate() override;

  /// "1st", "2nd", "3rd", "4th" … (English) or "第1名" (Chinese).
  static std::string PlaceWord(int place, bool chinese);
  static std::string PlaceLine(int place, int racers, bool chinese);
};

}  // namespace game
