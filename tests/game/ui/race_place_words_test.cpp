// How a race is worded: the place as an ordinal among the racers, the lap, and the field under the finishing place,
// in both languages.
#include "game/ui/race_place_words.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RacePlaceWordsTest, PlacesLapsAndTheFieldInBothLanguages) {
  struct Case {
    int place;
    const char* en;
  };
  for (Case c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"},
                 Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{103, "103rd"}})
    EXPECT_EQ(RacePlaceWords::Ordinal(c.place, false), c.en);
  EXPECT_EQ(RacePlaceWords::Ordinal(3, true), "第3名");
  EXPECT_EQ(RacePlaceWords::PlaceLine(2, 5, false), "2nd / 5");
  EXPECT_EQ(RacePlaceWords::PlaceLine(2, 5, true), "第2名 / 5");
  EXPECT_EQ(RacePlaceWords::LapLine(1, 3, false), "Lap 1/3");
  EXPECT_EQ(RacePlaceWords::LapLine(2, 3, true), "第2/3圈");
  EXPECT_EQ(RacePlaceWords::FieldLine(5, false), "of 5");
  EXPECT_EQ(RacePlaceWords::FieldLine(4, true), "共4名");
}

}  // namespace
}  // namespace game
