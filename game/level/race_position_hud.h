// Vaulter — RacePositionHud: the player's place on the HUD of a level raced against opponents: "2nd / 5",
// "第2名 / 5" (place among all racers). The lap shows in the HUD's own race panel.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class RacePositionHud : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> placeText;

  void LateUpdate() override;

  /// "1st", "2nd", "3rd", "4th" … (English) or "第1名" (Chinese).
  static std::string PlaceWord(int place, bool chinese);
  static std::string PlaceLine(int place, int racers, bool chinese);
};

}  // namespace game
