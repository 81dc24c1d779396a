// Handing queued drawing to a software renderer's workers: when a hand-off happens, and never on a GPU.
#include "engine/render/raster_hand_off.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::render_detail {
namespace {

// Checks when a RasterHandOff calls the flush function it was given. Each case replays Queued()
// and Now() steps on a new object and compares the running total of calls after every step.
// CountFlush has no argument to carry state, so the total lives in this global and must be zeroed
// before each case.
int g_flushes = 0;
void CountFlush() { ++g_flushes; }

TEST(RasterHandOff, HandsOverOnceEnoughTrianglesPiledUpOrWhenAskedWithWorkQueued) {
  // Steps are written in terms of the limit, so the cases still hold when it is retuned.
  constexpr int kEvery = RasterHandOff::kTrianglesPerHandOff;
  struct Step {
    enum { kQueue, kNow } kind;
    // Only kQueue steps use this; kNow steps carry 0.
    int triangles;
    int flushesAfter;  // counted from the start of the case
  };
  struct Case {
    const char* what;
    bool enabled;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a GPU: never", false, {{Step::kQueue, kEvery * 3, 0}, {Step::kNow, 0, 0}}},
      {"below the limit: kept", true, {{Step::kQueue, kEvery - 1, 0}}},
      {"at the limit: handed over", true, {{Step::kQueue, kEvery - 1, 0}, {Step::kQueue, 1, 1}}},
      {"the count starts again after a hand-off", true,
       {{Step::kQueue, kEvery, 1}, {Step::kQueue, kEvery - 1, 1}, {Step::kQueue, 1, 2}}},
      {"one big draw: one hand-off", true, {{Step::kQueue, kEvery * 5, 1}}},
      {"asked with work queued", true, {{Step::kQueue, 10, 0}, {Step::kNow, 0, 1}}},
      {"asked with nothing queued: nothing to hand over", true,
       {{Step::kNow, 0, 0}, {Step::kQueue, kEvery, 1}, {Step::kNow, 0, 1}}},
      {"asking resets the count", true, {{Step::kQueue, kEvery - 1, 0}, {Step::kNow, 0, 1}, {Step::kQueue, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_flushes = 0;
    RasterHandOff handOff(CountFlush);
    handOff.SetEnabled(c.enabled);
    for (const Step& s : c.steps) {
      if (s.kind == Step::kQueue) handOff.Queued(s.triangles);
      else handOff.Now();
      // In the last case, kEvery - 1 triangles are queued, Now() flushes them, and one more
      // triangle must leave the total at 1; had the count survived, it would be 2.
      EXPECT_EQ(g_flushes, s.flushesAfter);
    }
    EXPECT_EQ(handOff.handOffs(), g_flushes);
    handOff.ResetCount();
    EXPECT_EQ(handOff.handOffs(), 0);
  }
}

}  // namespace
}  // namespace engine::render_detail
