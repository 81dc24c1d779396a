/*
 * Builds race captions by joining strings; the English ordinal is the one part with a rule, and
 * the place line reuses it.
 */
#include "game/ui/race_place_words.h"

namespace game {

std::string RacePlaceWords::Ordinal(int place, bool chinese) {
  if (chinese) return "第" + std::to_string(place) + "名";
  const int tens = place % 100, ones = place % 10;
  const char* suffix = "th";
  // 11 to 13 keep "th": 112 has tens 12 and gives "112th", while 22 has ones 2 and gives "22nd".
  if (tens < 11 || tens > 13) suffix = ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return std::to_string(place) + suffix;
}

std::string RacePlaceWords::PlaceLine(int place, int racers, bool chinese) {
  return Ordinal(place, chinese) + " / " + std::to_string(racers);
}

std::string RacePlaceWords::LapLine(int lap, int laps, bool chinese) {
  if (chinese) return "第" + std::to_string(lap) + "/" + std::to_string(laps) + "圈";
  return "Lap " + std::to_string(lap) + "/" + std::to_string(laps);
}

std::string RacePlaceWords::FieldLine(int racers, bool chinese) {
  if (chinese) return "共" + std::to_string(racers) + "名";
  return "of " + std::to_string(racers);
}

}  // namespace game
