/*
 * Converts between calendar fields, text and a single count of 100-nanosecond ticks since
 * 0001-01-01. A DateTime holds only that count: the constructor builds it through DaysFromCivil,
 * and the getters work the fields out again on every call, the date ones through CivilFromDays.
 * The two helpers count days from 1970, so kDaysTo1970 is added on the way in and taken off on the
 * way out.
 */
#include "engine/core/time.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <ctime>

#include "engine/core/runtime.h"

namespace engine {

namespace {
constexpr int64_t kTicksPerDay = TimeSpan::TicksPerSecond * 86400;
constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
  // + 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // An era is 400 years, or 146097 days; the adjustment makes the division round down for negative
  // z, so doe stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. Day 0 gives doe 135080, so (135080 - 92 + 3 -
  // 0) / 365 is 369; then doy is 306, mp 10, and the date is 1 January 1970.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where plain division rounds towards zero: FloorDiv(-1, 10) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, as it indexes the table.
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  // Fields are not checked here, and an excess carries over: hour 24 is midnight of the next day.
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
  ticks_ = days * kTicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

TimeSpan TimeSpan::FromSeconds(double s) {
  const double ticks = s * TicksPerSecond;
  // NaN and values too big must be caught before the cast, because converting them to int64_t is
  // undefined. What remains loses any fraction of a tick.
  if (std::isnan(ticks)) return {0};
  // 2^63 as a double; anything at or beyond it does not fit.
  if (ticks >= 9223372036854775807.0) return {std::numeric_limits<int64_t>::max()};
  if (ticks <= -9223372036854775807.0) return {std::numeric_limits<int64_t>::min()};
  return {static_cast<int64_t>(ticks)};
}

DateTime DateTime::AddSeconds(double s) const {
  if (std::isnan(s)) return *this;
  return *this + TimeSpan::FromSeconds(s);
}

DateTime DateTime::operator+(TimeSpan s) const {
  int64_t sum;
  // Overflow needs both operands to have the same sign, so the sign of the span tells which end
  // was passed. FromTicks then limits sums that fit an int64_t but leave the calendar.
  if (__builtin_add_overflow(ticks_, s.ticks, &sum)) sum = s.ticks > 0 ? MaxTicks : 0;
  return FromTicks(sum);
}

DateTime DateTime::Now() {
  if (auto* rt = Runtime::CurrentOrNull()) return rt->Now();
  return FromUnixSecondsLocal(std::time(nullptr));
}

DateTime DateTime::FromUnixSecondsLocal(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0. A leap second (tm_sec 60) carries into the next
  // minute.
  return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

int DateTime::Year() const { int y, m, d; CivilFromDays(FloorDiv(ticks_, kTicksPerDay) - kDaysTo1970, y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(FloorDiv(ticks_, kTicksPerDay) - kDaysTo1970, y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(FloorDiv(ticks_, kTicksPerDay) - kDaysTo1970, y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>((ticks_ - FloorDiv(ticks_, kTicksPerDay) * kTicksPerDay) / (TimeSpan::TicksPerSecond * 3600)); }
int DateTime::Minute() const { return static_cast<int>((ticks_ / (TimeSpan::TicksPerSecond * 60)) % 60); }
int DateTime::Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
int DateTime::DayOfWeek() const {
  int64_t days = FloorDiv(ticks_, kTicksPerDay);  // 0001-01-01 was a Monday
  // Day 0 is a Monday and must give 1, hence the + 1; day 6, the first Sunday, gives 7 % 7 = 0.
  return static_cast<int>((days + 1) % 7);
}
int DateTime::DayOfYear() const { return static_cast<int>((Date() - DateTime(Year(), 1, 1)).TotalDays()) + 1; }
DateTime DateTime::Date() const { return FromTicks(FloorDiv(ticks_, kTicksPerDay) * kTicksPerDay); }

std::string DateTime::ToString() const { return ToString("yyyy-MM-dd HH:mm:ss"); }

std::string DateTime::ToString(const std::string& f) const {
  std::string out;
  char buf[16];
  for (size_t i = 0; i < f.size();) {
    // Case matters: MM is the month and mm the minute. Near the end of f compare sees fewer
    // characters, so a cut-off token does not match and is copied as text.
    auto token = [&](const char* t) { return f.compare(i, std::char_traits<char>::length(t), t) == 0; };
    if (token("yyyy")) { std::snprintf(buf, sizeof buf, "%04d", Year()); out += buf; i += 4; }
    else if (token("MM")) { std::snprintf(buf, sizeof buf, "%02d", Month()); out += buf; i += 2; }
    else if (token("dd")) { std::snprintf(buf, sizeof buf, "%02d", Day()); out += buf; i += 2; }
    else if (token("HH")) { std::snprintf(buf, sizeof buf, "%02d", Hour()); out += buf; i += 2; }
    else if (token("mm")) { std::snprintf(buf, sizeof buf, "%02d", Minute()); out += buf; i += 2; }
    else if (token("ss")) { std::snprintf(buf, sizeof buf, "%02d", Second()); out += buf; i += 2; }
    else out += f[i++];
  }
  return out;
}

std::optional<DateTime> DateTime::TryParse(const std::string& text) {
  // Numbers separated by '-', '/', ' ', 'T' or ':'; 3 (a date) or 5–6 (date and time) fields.
  int v[6] = {0, 0, 0, 0, 0, 0};
  int count = 0;
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (i < n && count < 6) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    long long num = 0;
    int digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
      num = num * 10 + (text[i] - '0');
      // Four digits at most keep num within 9999, so neither it nor the cast to int can overflow.
      if (++digits > 4) return std::nullopt;
      ++i;
    }
    v[count++] = static_cast<int>(num);
    if (i >= n) break;
    char sep = text[i];
    // count already includes the field just read, so it decides which separator may follow.
    // "2024/3/5 7:08" takes '/' at counts 1 and 2, the space at 3 and ':' at 4, and ends with 5
    // fields.
    bool dateSep = count < 3 && (sep == '-' || sep == '/');
    bool midSep = count == 3 && (sep == ' ' || sep == 'T');
    bool timeSep = count > 3 && sep == ':';
    if (!dateSep && !midSep && !timeSep) break;
    ++i;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;
  // Four fields would be an hour without minutes.
  if (count != 3 && count != 5 && count != 6) return std::nullopt;
  // The month is tested before DaysInMonth uses it as an index. Fields hold digits only, so none
  // is negative and the time fields need just an upper limit.
  if (v[0] < 1 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > DaysInMonth(v[0], v[1])) return std::nullopt;
  if (v[3] > 23 || v[4] > 59 || v[5] > 59) return std::nullopt;
  return DateTime(v[0], v[1], v[2], v[3], v[4], v[5]);
}

}  // namespace engine
