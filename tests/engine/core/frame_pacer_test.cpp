#include "engine/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

/// Runs frames that each take `work` seconds and then wait what the pacer says; returns the times they were shown.
std::vector<double> ShownTimes(FramePacer& pacer, double work, int frames) {
  std::vector<double> shown;
  double now = 0;
  for (int i = 0; i < frames; ++i) {
    now += work;
    shown.push_back(now);
    now += pacer.WaitAfterFrame(now);
  }
  return shown;
}

TEST(FramePacerTest, EarlyFramesComeOnePeriodApart) {
  FramePacer pacer(60);
  std::vector<double> shown = ShownTimes(pacer, 0.004, 20);
  // The first frame sets the cadence; every later one is shown one period after the one before it.
  for (size_t i = 2; i < shown.size(); ++i) EXPECT_NEAR(shown[i] - shown[i - 1], kPeriod, 1e-9) << "frame " << i;
}

TEST(FramePacerTest, AWaitThatOvershootsDoesNotSlowTheRate) {
  FramePacer pacer(60);
  double now = 0;
  pacer.WaitAfterFrame(now);
  // Each sleep ends 1 ms late; the slots stay on the 60 Hz grid, so 60 frames still take one second.
  for (int i = 1; i <= 60; ++i) {
    now += 0.003;
    double wait = pacer.WaitAfterFrame(now);
    if (wait > 0) now += wait + 0.001;
  }
  EXPECT_NEAR(now, 1.0 + 0.001, 0.004);
}

TEST(FramePacerTest, FramesOnTimeOrLateNeverWait) {
  struct Case {
    const char* what;
    double hz;        // the rate the display reports
    double interval;  // seconds between frames as they arrive
  };
  const Case cases[] = {
      {"vsync at the reported rate", 60, kPeriod},
      {"vsync a little faster than the rounded rate reported", 59, 1.0 / 59.94},
      {"a slow frame rate", 60, 0.030},
      {"a 144 Hz display with vsync", 144, 1.0 / 144},
  };
  for (const Case& c : cases) {
    FramePacer pacer(c.hz);
    double now = 0;
    for (int i = 0; i < 120; ++i, now += c.interval) EXPECT_EQ(pacer.WaitAfterFrame(now), 0) << c.what << ", frame " << i;
  }
}

TEST(FramePacerTest, AfterALateFrameTheCadenceStartsFromIt) {
  FramePacer pacer(60);
  EXPECT_EQ(pacer.WaitAfterFrame(0.0), 0);
  EXPECT_EQ(pacer.WaitAfterFrame(0.100), 0);  // a long frame (a scene load): no catching up afterwards
  EXPECT_NEAR(pacer.WaitAfterFrame(0.105), 0.100 + kPeriod - 0.105, 1e-9);
}

TEST(FramePacerTest, SomethingDueEndsTheWaitAndTheSlotsStartAgainFromIt) {
  FramePacer pacer(60);
  pacer.WaitAfterFrame(0.0);
  // A bar step due 5 ms after this frame: the wait ends then, not at the slot 16.7 ms after the last frame.
  EXPECT_NEAR(pacer.WaitAfterFrame(0.004, 0.009), 0.005, 1e-9);
  // The frame run for it (the bar full, the next screen loading) starts the slots again: the one after it waits
  // one period from 0.009, not for the old slot.
  EXPECT_NEAR(pacer.WaitAfterFrame(0.012), 0.009 + kPeriod - 0.012, 1e-9);
  // Something due already: no wait at all.
  EXPECT_EQ(pacer.WaitAfterFrame(0.030, 0.0), 0);
  // Due after the slot: the slot comes first, as for any early frame.
  EXPECT_NEAR(pacer.WaitAfterFrame(0.031, 1.0), 0.030 + kPeriod - 0.031, 1e-9);
}

TEST(FramePacerTest, ARateTheDisplayDoesNotKnowIsSixty) {
  EXPECT_NEAR(FramePacer(0).period(), kPeriod, 1e-12);
  EXPECT_NEAR(FramePacer(-5).period(), kPeriod, 1e-12);
  EXPECT_NEAR(FramePacer(144).period(), 1.0 / 144, 1e-12);
}

}  // namespace
}  // namespace engine
