// Vaulter — how the game words a race: a place among the racers and a lap, in both languages. The HUD's race corner
// and the level end's place badge say it the same way.
#pragma once

#include <string>

namespace game {

class RacePlaceWords {
 public:
  /// "1st", "2nd", "3rd", "4th" … (English) or "第1名" (Chinese).
  static std::string Ordinal(int place, bool chinese);
  /// The HUD's "2nd / 5" or "第2名 / 5".
  static std::string PlaceLine(int place, int racers, bool chinese);
  /// The HUD's "Lap 1/2" or "第1/2圈".
  static std::string LapLine(int lap, int laps, bool chinese);
  /// Under the finishing place at the level end: "of 5" or "共5名".
  static std::string FieldLine(int racers, bool chinese);
};

}  // namespace game
