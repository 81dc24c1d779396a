/*
 * Writes the player's place among the racers into a text late in each frame, in the current
 * language. With no RaceStandings the text stays as it was.
 */
#include "game/level/race_position_hud.h"

#include "game/level/race_standings.h"
#include "game/ui/language_manager.h"

namespace game {

REFLECT(RacePositionHud, placeText);

std::string RacePositionHud::PlaceWord(int place, bool chinese) {
  if (chinese) return "第" + std::to_string(place) + "名";
  const int tens = place % 100, ones = place % 10;
  const char* suffix = "th";
  // 11 to 13 keep "th" whatever their last digit: 12 and 111 (tens 11) give 12th and 111th, while
  // 22 gives 22nd.
  if (tens < 11 || tens > 13) suffix = ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return std::to_string(place) + suffix;
}

std::string RacePositionHud::PlaceLine(int place, int racers, bool chinese) {
  return PlaceWord(place, chinese) + " / " + std::to_string(racers);
}

void RacePositionHud::LateUpdate() {
  RaceStandings* race = RaceStandings::instance.get();
  if (!race) return;
  const bool chinese = LanguageManager::mLanguage == Language::Chinese;
  if (engine::ui::Text* t = placeText.get()) t->text = PlaceLine(race->place(), race->racers(), chinese);
}

}  // namespace game
