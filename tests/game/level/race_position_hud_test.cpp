// The HUD's race place: an ordinal among the racers, in both languages.
#include "game/level/race_position_hud.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RacePositionHudTest, PlacesInBothLanguages) {
  struct Case {
    int place;
    const char* en;
  };
  for (Case c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"},
                 Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{103, "103rd"}})
    EXPECT_EQ(RacePositionHud::PlaceWord(c.place, false), c.en);
  EXPECT_EQ(RacePositionHud::PlaceWord(3, true), "第3名");
  EXPECT_EQ(RacePositionHud::PlaceLine(2, 5, false), "2nd / 5");
  EXPECT_EQ(RacePositionHud::PlaceLine(2, 5, true), "第2名 / 5");
}

}  // namespace
}  // namespace game
