// The culture's short date: which locale is in use, and dates written and read back in its form.
#include "engine/core/culture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// Starts each test with none of the three locale variables set, so the machine's own locale cannot
// change the results, and restores them afterwards.
class CultureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
      const char* v = std::getenv(var);
      // nullopt marks a variable that was not set at all, so TearDown can unset it again instead
      // of leaving it empty.
      saved_.push_back({var, v ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(var);
    }
  }
  void TearDown() override {
    Culture::SetOverride("");
    for (auto& [var, v] : saved_)
      if (v) setenv(var, v->c_str(), 1);
      else unsetenv(var);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Sets the weakest source first and leaves it in place, so each step must beat the ones before:
// LANG, LC_TIME, LC_ALL, then the override. The encoding suffix is dropped, and the C locale
// counts as en_US.
TEST_F(CultureTest, TheFirstSetLocaleVariableDecides) {
  EXPECT_EQ(Culture::Name(), "en_US");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(Culture::Name(), "de_DE");
  setenv("LC_TIME", "zh_CN.UTF-8", 1);
  EXPECT_EQ(Culture::Name(), "zh_CN");
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(Culture::Name(), "en_US");
  Culture::SetOverride("ja_JP.eucJP");
  EXPECT_EQ(Culture::Name(), "ja_JP");
}

TEST_F(CultureTest, ShortDatesOfTheCommonCultures) {
  struct Row {
    const char* locale;
    const char* dec22;  // 2026-12-22
    const char* jan5;   // 2027-01-05
  };
  // "fr" has no region and still gets a form of its own; the unknown xx_YY falls back to the en_US
  // one.
  const Row rows[] = {
      {"zh_CN.UTF-8", "2026/12/22", "2027/1/5"}, {"en_US.UTF-8", "12/22/2026", "1/5/2027"},
      {"en_GB.UTF-8", "22/12/2026", "05/01/2027"}, {"de_DE", "22.12.2026", "05.01.2027"},
      {"ja_JP", "2026/12/22", "2027/01/05"},     {"fr", "22/12/2026", "05/01/2027"},
      {"xx_YY", "12/22/2026", "1/5/2027"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.locale);
    Culture::SetOverride(r.locale);
    // The late hour must neither show nor round up to the 23rd; reading the text back gives
    // midnight.
    EXPECT_EQ(Culture::FormatShortDate(DateTime(2026, 12, 22, 23, 59, 0)), r.dec22);
    EXPECT_EQ(Culture::FormatShortDate(DateTime(2027, 1, 5)), r.jan5);
    EXPECT_EQ(Culture::ParseShortDate(r.dec22), DateTime(2026, 12, 22));
    EXPECT_EQ(Culture::ParseShortDate(r.jan5), DateTime(2027, 1, 5));
  }
}

TEST_F(CultureTest, TextThatIsNotADateOfTheCultureDoesNotRead) {
  Culture::SetOverride("en_US");
  EXPECT_EQ(Culture::ParseShortDate(" 12/22/2026 "), DateTime(2026, 12, 22));
  // Reading is looser than writing: the leading zero is accepted though en_US writes none. 2028 is
  // a leap year; 2027 is not, so its 29 February is refused below.
  EXPECT_EQ(Culture::ParseShortDate("02/29/2028"), DateTime(2028, 2, 29));
  // Covers other cultures' forms, days and months that do not exist, a two-digit year, and
  // trailing text.
  for (const char* bad : {"", "2026/12/22", "22.12.2026", "13/1/2026", "2/29/2027", "4/31/2026", "0/1/2026",
                          "12/22/26", "12/22/2026 10:00", "12-22-2026", "1/5/2027x", "x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Culture::ParseShortDate(bad).has_value());
  }
}

}  // namespace
}  // namespace engine
