// Vaulter engine — the player's culture: how the desktop writes a short date.
//
// The culture is the locale of dates on this machine: LC_ALL, then LC_TIME, then LANG (the first set one wins, as for
// every desktop program; "C" and "POSIX" read as en_US). Only the short date form is needed by the game: the daily
// check-in stores its first day as a short date text and reads it back in the same form.
//
//   Culture::FormatShortDate(DateTime(2026, 12, 22))   // "2026/12/22" under zh_CN, "12/22/2026" under en_US
//   Culture::ParseShortDate("12/22/2026")               // the date, or nullopt when the text is not in this form
//
// Patterns use d / dd (day), M / MM (month) and yyyy (year); a single letter writes no leading zero and reads one or
// two digits.
#pragma once

#include <optional>
#include <string>

#include "engine/core/time.h"

namespace engine {

class Culture {
 public:
  /// The locale name in use, e.g. "zh_CN" or "en_US" (encoding and modifier removed).
  static std::string Name();
  /// The short date pattern of the culture in use, e.g. "yyyy/M/d" or "M/d/yyyy".
  static std::string ShortDatePattern();
  /// The short date pattern of a locale name ("de_DE.UTF-8" → "dd.MM.yyyy"); en_US's for a name not in the table.
  static std::string ShortDatePatternOf(const std::string& locale);

  /// The date part of `t` in the culture's short form.
  static std::string FormatShortDate(const DateTime& t);
  /// Reads a short date of the culture (surrounding spaces allowed); nullopt when it is not one, or not a real day.
  static std::optional<DateTime> ParseShortDate(const std::string& text);

  static std::string Format(const DateTime& t, const std::string& pattern);
  static std::optional<DateTime> Parse(const std::string& text, const std::string& pattern);

  /// Uses `locale` instead of the environment (tests); an empty name goes back to the environment.
  static void SetOverride(const std::string& locale);
};

}  // namespace engine
