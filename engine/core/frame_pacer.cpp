#include "engine/core/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

FramePacer::FramePacer(double hz) { SetRate(hz); }

void FramePacer::SetRate(double hz) { period_ = 1.0 / (hz > 0 ? hz : 60.0); }

double FramePacer::WaitAfterFrame(double now, double wakeBy) {
  // A frame this close to its slot is a vsynced one (the display's rate as reported is rounded, and swaps jitter):
  // making it wait would push the next swap past its vertical blank.
  const double tolerance = std::min(0.002, period_ / 8);
  if (slot_ < 0 || now + tolerance >= slot_) {
    slot_ = now + period_;
    return 0;
  }
  if (wakeBy < slot_) {
    // Woken for something due: the frame run for it starts the slots again, so the frames that follow it (a new
    // screen being built) are not held back to the old ones.
    const double wait = std::max(0.0, wakeBy - now);
    slot_ = now + wait + period_;
    return wait;
  }
  const double wait = slot_ - now;
  slot_ += period_;
  return wait;
}

double FramePacer::Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

double FramePacer::Now() { return Seconds(std::chrono::steady_clock::now()); }

void FramePacer::Pace(double wakeBy) {
  const double wait = WaitAfterFrame(Now(), wakeBy);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
