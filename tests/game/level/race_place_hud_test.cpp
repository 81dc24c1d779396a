// The HUD's race corner: the place as an ordinal among the racers and the lap, in both languages.
#include "game/level/race_place_hud.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RacePlaceHudTest, PlacesAndLapsInBothLanguages) {
  struct Case {
    int place;
    const char* en;
  };
  for (Case c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"},
                 Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{103, "103rd"}})
    EXPECT_EQ(RacePlaceHud::PlaceWord(c.place, false), c.en);
  EXPECT_EQ(RacePlaceHud::PlaceWord(3, true), "第3名");
  EXPECT_EQ(RacePlaceHud::PlaceLine(2, 5, false), "2nd / 5");
  EXPECT_EQ(RacePlaceHud::PlaceLine(2, 5, true), "第2名 / 5");
  EXPECT_EQ(RacePlaceHud::LapLine(1, 3, false), "Lap 1/3");
  EXPECT_EQ(RacePlaceHud::LapLine(2, 3, true), "第2/3圈");
}

}  // namespace
}  // namespace game
