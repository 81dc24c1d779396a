// Matrix maths that the physics and the races depend on bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/math.h"

namespace engine {
namespace {

bool SameBits(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// A race replays the same only while every world matrix comes out exactly as before: TRS, written out, must equal
// the product it stands for in every bit, signs of zero included.
TEST(MathTest, TrsIsTheProductOfTranslateRotateScaleBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vector3 t;
    Quaternion q;
    Vector3 s;
  } cases[] = {
      {"identity", {0, 0, 0}, {}, {1, 1, 1}},
      {"a car far out, turned and tilted", {136.52f, 4.11f, -51.5f}, Quaternion::Euler(3.5f, 217.25f, -1.75f), {1, 1, 1}},
      {"negative zeros in the pose", {-0.0f, 2.5f, -0.0f}, {-0.0f, 0.7071068f, -0.0f, 0.7071068f}, {1, -0.0f, 1}},
      {"mirrored and squashed", {-3, 0.25f, 1e-7f}, Quaternion::Euler(90, 0, 45), {-1.62f, 0.56f, 3.55f}},
      {"a zero scale", {1, 2, 3}, Quaternion::Euler(10, 20, 30), {0, 0, 0}},
      {"an unnormalised quaternion", {5, -5, 5}, {0.3f, -0.2f, 0.9f, 1.7f}, {2, 2, 2}},
      {"an infinite position", {inf, 0, 0}, Quaternion::Euler(0, 30, 0), {1, 1, 1}},
  };
  for (const Case& c : cases) {
    const Matrix4x4 product = Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(c.q) * Matrix4x4::Scale(c.s);
    const Matrix4x4 trs = Matrix4x4::TRS(c.t, c.q, c.s);
    EXPECT_TRUE(SameBits(trs, product)) << c.what;
  }
}

// Transforms bring world points into a body's frame with it, many times a step: the same bits as the full inverse.
TEST(MathTest, InverseMultiplyPointIsTheFullInverseAppliedBitForBit) {
  const Vector3 points[] = {{0, 0, 0}, {136.52f, 4.11f, -51.5f}, {-0.0f, 1e-6f, 250}};
  const Matrix4x4 matrices[] = {
      Matrix4x4::identity(),
      Matrix4x4::TRS({136.52f, 4.11f, -51.5f}, Quaternion::Euler(3.5f, 217.25f, -1.75f), {1, 1, 1}),
      Matrix4x4::TRS({-3, 0.25f, 7}, Quaternion::Euler(90, 0, 45), {-1.62f, 0.56f, 3.55f}),
      Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {0, 1, 1}),  // singular: no inverse
  };
  for (const Matrix4x4& m : matrices)
    for (Vector3 p : points) {
      const Vector3 full = m.inverse().MultiplyPoint3x4(p), fast = m.InverseMultiplyPoint3x4(p);
      EXPECT_EQ(std::memcmp(&full, &fast, sizeof full), 0) << p.x << " " << p.y << " " << p.z;
    }
}

}  // namespace
}  // namespace engine
