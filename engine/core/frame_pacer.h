// Vaulter engine — frames no faster than the display shows them.
//
// With vsync the driver holds each frame until the display takes it. Without it (Mesa's software renderer under a
// virtual X server, a driver that ignores the swap interval) a light screen such as the start bar or a menu runs
// hundreds of frames a second: nobody sees them, and the renderer's worker threads burn whole cores that the game's
// own thread and the rest of the machine need. The window loop asks the pacer after each shown frame how long to
// wait; a frame that came early waits for its slot, one that is on time or late never waits, so with working vsync
// the pacer does nothing. A wait ends early when the game has something due (a loading bar's next step, a new
// scene's first frame: Runtime::SecondsUntilDue), and the slots then start again from that frame, so pacing never
// shows such a moment a frame late.
//
//   FramePacer pacer(window->refreshRate());
//   while (...) {
//     const double start = FramePacer::Now();
//     runtime.RunFrame(dt);
//     window->Present();
//     pacer.Pace(start + runtime.SecondsUntilDue());
//   }
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
 public:
  /// Frames at most `hz` a second; 0 or less means 60.
  explicit FramePacer(double hz = 60);
  /// Seconds between frames.
  double period() const { return period_; }
  void SetRate(double hz);

  /// The wait, in seconds, for a frame shown at `now` (seconds on any steady clock), and the slot of the next frame
  /// (the slots stay one period apart while frames keep coming early, so a wait that overshoots a little does not
  /// slow the rate down). 0 when the frame is within a small tolerance of its slot or late; never past `wakeBy`.
  double WaitAfterFrame(double now, double wakeBy = kNever);
  /// WaitAfterFrame on the steady clock (Now), then sleeps that long.
  void Pace(double wakeBy = kNever);
  /// Seconds on the steady clock the pacer sleeps by.
  static double Now();
  /// A steady-clock time point in those seconds (a frame's start, for Pace's `wakeBy`).
  static double Seconds(std::chrono::steady_clock::time_point t);

  static constexpr double kNever = 1e300;

 private:
  double period_ = 1.0 / 60.0;
  double slot_ = -1;  // when the next frame is due; negative before the first frame
};

}  // namespace engine
