// Vaulter engine — game time, real time and the wall clock.
//
// The frame clock is injected: the window measures real frame times, headless runs and tests hand the Runtime
// whatever real delta they want (so a test can advance exactly 0.1 s of real time while the time scale is 0).
// The wall clock (date and time of day) is injected too, so a test can stand at 23:59 and then at 00:01.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// Frame timing of the current Runtime, in seconds.
namespace Time {
float timeScale();
void timeScale(float s);
/// Scaled frame time (fixedDeltaTime while inside FixedUpdate).
float deltaTime();
float unscaledDeltaTime();
/// Physics step length: 0.02 s of game time.
float fixedDeltaTime();
/// Game time since start (scaled).
float time();
float unscaledTime();
/// Real time since start, including time while paused.
float realtimeSinceStartup();
int frameCount();
/// True while the engine is running fixed steps (FixedUpdate, physics, contacts).
bool inFixedTimeStep();
}  // namespace Time

/// A span of time in 100-nanosecond ticks, like the phone game's time spans.
struct TimeSpan {
  int64_t ticks = 0;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  /// Saturates at the int64 range (NaN is zero): no number of seconds is undefined.
  static TimeSpan FromSeconds(double s);
  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  double TotalMinutes() const { return TotalSeconds() / 60.0; }
  double TotalHours() const { return TotalSeconds() / 3600.0; }
  double TotalDays() const { return TotalSeconds() / 86400.0; }
  /// Components truncate towards zero, so a negative span has negative components.
  int Days() const { return static_cast<int>(ticks / (TicksPerSecond * 86400)); }
  int Hours() const { return static_cast<int>((ticks / (TicksPerSecond * 3600)) % 24); }
  int Minutes() const { return static_cast<int>((ticks / (TicksPerSecond * 60)) % 60); }
  int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  auto operator<=>(const TimeSpan&) const = default;
};

/// A local calendar date and time (no time zone), to the 100-ns tick, from 0001-01-01 to 9999-12-31 23:59:59.9999999.
/// Arithmetic past either end stops at that end, so a wild clock jump can never store an impossible date.
class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3155378975999999999;
  DateTime() = default;
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  /// Ticks outside the calendar's range stop at its ends.
  static DateTime FromTicks(int64_t ticks) {
    DateTime d;
    d.ticks_ = ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks;
    return d;
  }

  /// The current local time from the injected wall clock of the current Runtime (real time when none).
  static DateTime Now();
  static DateTime Today() { return Now().Date(); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  /// 0 = Sunday … 6 = Saturday.
  int DayOfWeek() const;
  int DayOfYear() const;
  DateTime Date() const;
  int64_t Ticks() const { return ticks_; }

  /// NaN leaves the date as it is.
  DateTime AddSeconds(double s) const;
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  TimeSpan operator-(const DateTime& o) const { return {ticks_ - o.ticks_}; }
  DateTime operator+(TimeSpan s) const;
  auto operator<=>(const DateTime&) const = default;

  /// "yyyy-MM-dd HH:mm:ss" — the general form this game writes and reads back to the second.
  std::string ToString() const;
  /// Custom format with the tokens yyyy MM dd HH mm ss (other characters copied).
  std::string ToString(const std::string& format) const;
  /// Parses "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy-MM-dd" and "yyyy/M/d H:mm:ss"; nullopt otherwise.
  static std::optional<DateTime> TryParse(const std::string& text);

  /// Converts a real (system) time to local calendar time.
  static DateTime FromUnixSecondsLocal(int64_t unixSeconds);

 private:
  int64_t ticks_ = 0;  // since 0001-01-01 00:00:00
};

}  // namespace engine
