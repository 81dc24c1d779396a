// Dates under wild clock jumps: they stop at the calendar's ends instead of overflowing.
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

using TimeTest = CoreFixture;

TEST_F(TimeTest, HugeJumpsStopAtTheEndsOfTheCalendar) {
  const DateTime start(2026, 5, 1, 12, 0, 0);
  const double inf = std::numeric_limits<double>::infinity();
  // Both AddSeconds and a wall clock jump must give this date: NaN leaves it unmoved, 301 seconds
  // turn 12:00:00 into 12:05:01.
  struct Case {
    double seconds;
    const char* want;
  } cases[] = {
      {9e11, "9999-12-31 23:59:59"},   {1e300, "9999-12-31 23:59:59"}, {inf, "9999-12-31 23:59:59"},
      {-9e11, "0001-01-01 00:00:00"},  {-1e300, "0001-01-01 00:00:00"}, {-inf, "0001-01-01 00:00:00"},
      {std::nan(""), "2026-05-01 12:00:00"}, {301, "2026-05-01 12:05:01"}, {-86400, "2026-04-30 12:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(start.AddSeconds(c.seconds).ToString(), c.want) << c.seconds;
    // Set back to start for every case, so that jumps do not add up across the table.
    rt->SetWallClock(start);
    rt->JumpWallClock(c.seconds);
    EXPECT_EQ(DateTime::Now().ToString(), c.want) << "a jump of the wall clock by " << c.seconds;
  }
  // 9e11 seconds is some 28,500 years, so end is already the last date, and adding to it must
  // change nothing.
  const DateTime end = start.AddSeconds(9e11);
  EXPECT_EQ(end.AddDays(1), end);
  EXPECT_EQ((end + TimeSpan{std::numeric_limits<int64_t>::max()}), end);
  EXPECT_EQ(DateTime::TryParse(end.ToString())->ToString(), end.ToString()) << "the last date reads back";
  // Converting a double beyond the int64 range is undefined in C++, so the limits have to be
  // applied before the cast.
  EXPECT_EQ(TimeSpan::FromSeconds(1e300).ticks, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(TimeSpan::FromSeconds(-1e300).ticks, std::numeric_limits<int64_t>::min());
}

}  // namespace
}  // namespace engine
