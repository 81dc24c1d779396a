#include "engine/core/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

FramePacer::FramePacer(double hz) { SetRate(hz); }

void FramePacer::SetRate(double hz) { period_ = 1.0 / (hz > 0 ? hz : 60.0); }

double FramePacer::WaitAfterFrame(double now) {
  // A frame this close to its slot is a vsynced one (the display's rate as reported is rounded, and swaps jitter):
  // making it wait would push the next swap past its vertical blank.
  const double tolerance = std::min(0.002, period_ / 8);
  if (slot_ < 0 || now + tolerance >= slot_) {
    slot_ = now + period_;
    return 0;
  }
  const double wait = slot_ - now;
  slot_ += period_;
  return wait;
}

void FramePacer::Pace() {
  using Clock = std::chrono::steady_clock;
  const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  const double wait = WaitAfterFrame(now);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
