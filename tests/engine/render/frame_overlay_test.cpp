// The F3 overlay's frame history: the median covers only the frames recorded, and old frames leave the ring.
#include <gtest/gtest.h>

#include "engine/render/frame_overlay.h"

namespace engine {
namespace {

TEST(FrameOverlay, MedianOfTheRecordedFramesOnly) {
  FrameOverlay o;
  EXPECT_FLOAT_EQ(o.MedianSeconds(), 0.0f);
  for (float s : {0.010f, 0.050f, 0.012f}) o.Record(s);
  EXPECT_FLOAT_EQ(o.MedianSeconds(), 0.012f);  // not dragged towards 0 by the empty slots
}

TEST(FrameOverlay, OldFramesLeaveTheRing) {
  FrameOverlay o;
  for (int i = 0; i < FrameOverlay::kHistory; ++i) o.Record(0.100f);  // a slow start…
  for (int i = 0; i < FrameOverlay::kHistory; ++i) o.Record(0.016f);  // …then a full ring of fast frames
  EXPECT_FLOAT_EQ(o.MedianSeconds(), 0.016f);
  for (int i = 0; i < FrameOverlay::kHistory / 2 + 1; ++i) o.Record(0.040f);
  EXPECT_FLOAT_EQ(o.MedianSeconds(), 0.040f);
}

}  // namespace
}  // namespace engine
