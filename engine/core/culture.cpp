/*
 * Works out which locale the player uses, maps it to a short date pattern, and formats or parses
 * dates by walking that pattern. Both directions split the pattern into runs of one repeated
 * letter: y, M and d are date fields, and other characters are literal text. The locale is looked
 * up again on each call, so an override takes effect at once, and text stored under one culture
 * may not parse under another.
 */
#include "engine/core/culture.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// Empty means no override, and the environment decides.
std::string& Override() {
  static std::string name;
  return name;
}

/// "zh_CN.UTF-8@euro" → "zh_CN".
std::string Strip(std::string s) {
  // Cuts at whichever mark comes first, so a name with only a modifier is shortened too.
  if (auto cut = s.find_first_of(".@"); cut != std::string::npos) s.resize(cut);
  return s;
}

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table; Parse checks that before calling.
int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

/// Reads `minDigits`..`maxDigits` digits at `pos`.
std::optional<int> Digits(const std::string& s, size_t& pos, int minDigits, int maxDigits) {
  int value = 0, n = 0;
  while (pos < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++n;
  }
  // `pos` has already moved past the digits read, so callers give up on nullopt instead of
  // retrying.
  if (n < minDigits) return std::nullopt;
  return value;
}

std::string Padded(int v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

/// Length of the run of the letter at `i` in `pattern`.
size_t Run(const std::string& pattern, size_t i) {
  size_t j = i;
  while (j < pattern.size() && pattern[j] == pattern[i]) ++j;
  return j - i;
}

}  // namespace

std::string Culture::Name() {
  if (!Override().empty()) return Strip(Override());
  // A variable that is set but empty counts as unset, and the next one is tried.
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      std::string s = Strip(v);
      // Compared after stripping, so "C.UTF-8" also reads as en_US.
      if (s == "C" || s == "POSIX") return "en_US";
      return s;
    }
  return "en_US";
}

std::string Culture::ShortDatePatternOf(const std::string& locale) {
  // The short dates of the cultures players are most likely to have; the rest write the US form.
  static const std::pair<const char*, const char*> table[] = {
      {"zh_CN", "yyyy/M/d"},   {"zh_SG", "yyyy/M/d"},   {"zh_TW", "yyyy/M/d"},   {"zh_HK", "d/M/yyyy"},
      {"ja_JP", "yyyy/MM/dd"}, {"ko_KR", "yyyy-MM-dd"}, {"en_US", "M/d/yyyy"},   {"en_GB", "dd/MM/yyyy"},
      {"en_AU", "d/MM/yyyy"},  {"en_CA", "yyyy-MM-dd"}, {"en_IN", "dd-MM-yyyy"}, {"de_DE", "dd.MM.yyyy"},
      {"de_AT", "dd.MM.yyyy"}, {"de_CH", "dd.MM.yyyy"}, {"fr_FR", "dd/MM/yyyy"}, {"fr_CA", "yyyy-MM-dd"},
      {"es_ES", "dd/MM/yyyy"}, {"it_IT", "dd/MM/yyyy"}, {"pt_BR", "dd/MM/yyyy"}, {"pt_PT", "dd/MM/yyyy"},
      {"ru_RU", "dd.MM.yyyy"}, {"pl_PL", "dd.MM.yyyy"}, {"nl_NL", "d-M-yyyy"},   {"sv_SE", "yyyy-MM-dd"},
      {"tr_TR", "d.MM.yyyy"},
  };
  const std::string name = Strip(locale);
  for (const auto& [loc, pattern] : table)
    if (name == loc) return pattern;
  // A language without its country: the first entry of that language.
  const std::string lang = name.substr(0, name.find('_'));
  // Table order matters here: "en_NZ" is not listed and takes en_US's pattern, the first "en_"
  // entry. The added underscore makes the whole language code match, not just its first letters.
  for (const auto& [loc, pattern] : table)
    if (std::string(loc).rfind(lang + "_", 0) == 0) return pattern;
  return "M/d/yyyy";
}

std::string Culture::ShortDatePattern() { return ShortDatePatternOf(Name()); }

std::string Culture::FormatShortDate(const DateTime& t) { return Format(t, ShortDatePattern()); }

std::optional<DateTime> Culture::ParseShortDate(const std::string& text) { return Parse(text, ShortDatePattern()); }

std::string Culture::Format(const DateTime& t, const std::string& pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const size_t n = Run(pattern, i);
    // The year has at least four digits whatever the run length, since Parse reads exactly four.
    if (c == 'y') out += Padded(t.Year(), 4);
    else if (c == 'M') out += Padded(t.Month(), n >= 2 ? 2 : 1);
    else if (c == 'd') out += Padded(t.Day(), n >= 2 ? 2 : 1);
    else out.append(n, c);
    i += n;
  }
  return out;
}

std::optional<DateTime> Culture::Parse(const std::string& raw, const std::string& pattern) {
  size_t b = 0, e = raw.size();
  while (b < e && std::isspace(static_cast<unsigned char>(raw[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(raw[e - 1]))) --e;
  const std::string text = raw.substr(b, e - b);

  int year = -1, month = -1, day = -1;
  size_t pos = 0;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const size_t n = Run(pattern, i);
    std::optional<int> v;
    // A single M or d takes one or two digits, a double one exactly two: "2026/1/5" fits yyyy/M/d
    // but not yyyy/MM/dd.
    if (c == 'y') v = Digits(text, pos, 4, 4);
    else if (c == 'M' || c == 'd') v = Digits(text, pos, n >= 2 ? 2 : 1, 2);
    else {
      // At the end of the text this compares an empty piece with the literal and fails, so a date
      // cut short is refused.
      if (text.compare(pos, n, pattern, i, n) != 0) return std::nullopt;
      pos += n;
    }
    if (c == 'y' || c == 'M' || c == 'd') {
      if (!v) return std::nullopt;
      (c == 'y' ? year : c == 'M' ? month : day) = *v;
    }
    i += n;
  }
  // Leftover text is refused, and so is a field the pattern never set, still -1. The month is
  // tested before DaysIn uses it as an index.
  if (pos != text.size() || year < 1 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
    return std::nullopt;
  return DateTime(year, month, day);
}

void Culture::SetOverride(const std::string& locale) { Override() = locale; }

}  // namespace engine
