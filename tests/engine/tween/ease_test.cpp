// Every easing at 0, 0.25, 0.5, 0.75 and 1 against values worked out from the closed-form equations.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/ease.h"

namespace engine {
namespace {

// One row ties an easing to its expected curve. The first test below compares that curve, while
// the other two take only the easing from each row, to check clamping and names. Each row carries
// its own Ease value, so the order of the rows is free.
struct EaseCase {
  Ease ease;
  float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// InQuad at 0.25 is 0.25² = 0.0625, and OutQuad mirrors it: 1 - 0.75² = 0.4375. Back and Elastic
// curves leave the range 0 to 1 between their ends, as InBack does with -0.0876975 at 0.5, so a
// value below 0 or above 1 is expected there.
const EaseCase kCases[] = {
    {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::InSine, {0, 0.07612047f, 0.2928932f, 0.6173166f, 1}},
    {Ease::OutSine, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
    {Ease::InOutSine, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
    {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Ease::InQuart, {0, 0.00390625f, 0.0625f, 0.3164062f, 1}},
    {Ease::OutQuart, {0, 0.6835938f, 0.9375f, 0.9960938f, 1}},
    {Ease::InOutQuart, {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {Ease::InQuint, {0, 0.0009765625f, 0.03125f, 0.2373047f, 1}},
    {Ease::OutQuint, {0, 0.7626953f, 0.96875f, 0.9990234f, 1}},
    {Ease::InOutQuint, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::InExpo, {0, 0.005524272f, 0.03125f, 0.1767767f, 1}},
    {Ease::OutExpo, {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
    {Ease::InOutExpo, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::InCirc, {0, 0.03175416f, 0.1339746f, 0.3385622f, 1}},
    {Ease::OutCirc, {0, 0.6614378f, 0.8660254f, 0.9682458f, 1}},
    {Ease::InOutCirc, {0, 0.0669873f, 0.5f, 0.9330127f, 1}},
    {Ease::InElastic, {0, -0.005524272f, -0.015625f, 0.08838835f, 1}},
    {Ease::OutElastic, {0, 0.9116117f, 1.015625f, 1.005524f, 1}},
    {Ease::InOutElastic, {0, 0.01196944f, 0.5f, 0.9880306f, 1}},
    {Ease::InBack, {0, -0.06413656f, -0.0876975f, 0.1825903f, 1}},
    {Ease::OutBack, {0, 0.8174097f, 1.087697f, 1.064137f, 1}},
    {Ease::InOutBack, {0, -0.09968184f, 0.5f, 1.099682f, 1}},
    {Ease::InBounce, {0, 0.02734375f, 0.234375f, 0.5273438f, 1}},
    {Ease::OutBounce, {0, 0.4726562f, 0.765625f, 0.9726562f, 1}},
    {Ease::InOutBounce, {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
};

TEST(EaseTest, EveryEasingMatchesItsClosedFormAtFivePoints) {
  // Stops the build when the number of rows differs from Ease::Count, so a new easing needs a row
  // here.
  static_assert(std::size(kCases) == static_cast<size_t>(Ease::Count), "one row per easing");
  const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const EaseCase& c : kCases)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(Easing::Evaluate(c.ease, ts[i]), c.at[i], 2e-6f) << Easing::Name(c.ease) << " at t=" << ts[i];
}

// Compared exactly, not within a tolerance: progress before the start gives 0 and progress past
// the end gives 1, for the overshooting curves too.
TEST(EaseTest, ProgressOutsideTheUnitRangeIsClamped) {
  for (const EaseCase& c : kCases) {
    EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f) << Easing::Name(c.ease);
    EXPECT_EQ(Easing::Evaluate(c.ease, 3.0f), 1.0f) << Easing::Name(c.ease);
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesFallBack) {
  for (const EaseCase& c : kCases) EXPECT_EQ(Easing::FromName(Easing::Name(c.ease)), c.ease);
  // The fallback passed here differs from the one a null name gets on the next line (OutQuad), so
  // the two cases can't be confused.
  EXPECT_EQ(Easing::FromName("OutQuadd", Ease::Linear), Ease::Linear);
  EXPECT_EQ(Easing::FromName(nullptr), Ease::OutQuad);
  EXPECT_STREQ(Easing::Name(static_cast<Ease>(999)), "Linear");
}

}  // namespace
}  // namespace engine
