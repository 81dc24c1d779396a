#include "game/level/race_place_hud.h"

#include "game/level/race_standings.h"
#include "game/ui/language_manager.h"

namespace game {

REFLECT(RacePlaceHud, placeText, lapText);

std::string RacePlaceHud::PlaceWord(int place, bool chinese) {
  if (chinese) return "第" + std::to_string(place) + "名";
  const int tens = place % 100, ones = place % 10;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) suffix = ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return std::to_string(place) + suffix;
}

std::string RacePlaceHud::PlaceLine(int place, int racers, bool chinese) {
  return PlaceWord(place, chinese) + " / " + std::to_string(racers);
}

std::string RacePlaceHud::LapLine(int lap, int laps, bool chinese) {
  if (chinese) return "第" + std::to_string(lap) + "/" + std::to_string(laps) + "圈";
  return "Lap " + std::to_string(lap) + "/" + std::to_string(laps);
}

void RacePlaceHud::LateUpdate() {
  RaceStandings* race = RaceStandings::instance.get();
  const bool chinese = LanguageManager::mLanguage == Language::Chinese;
  if (!race) return;
  if (engine::ui::Text* t = placeText.get()) t->text = PlaceLine(race->place(), race->racers(), chinese);
  if (engine::ui::Text* t = lapText.get()) t->text = LapLine(race->playerLap(), race->laps(), chinese);
}

}  // namespace game
