// The centre line of a track: end poses after each kind of segment, frames inside them, and places on the track.
#include "game/track/track_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using engine::Vector3;

constexpr float kPi = 3.14159265f;

SegmentDef Straight(float length, float rise = 0) {
  SegmentDef s;
  s.type = rise == 0 ? SegmentType::Straight : SegmentType::Slope;
  s.length = length;
  s.rise = rise;
  return s;
}
SegmentDef Curve(bool right, float radius, float angle, float rise = 0, float bank = 0) {
  SegmentDef s;
  s.type = SegmentType::Curve;
  s.turnRight = right;
  s.radius = radius;
  s.angle = angle;
  s.rise = rise;
  s.bank = bank;
  return s;
}
SegmentDef Spiral(bool right, float radius, float angle, float rise) {
  SegmentDef s = Curve(right, radius, angle, rise);
  s.type = SegmentType::Spiral;
  return s;
}
SegmentDef Ramp(float length, float rise) {
  SegmentDef s;
  s.type = SegmentType::Ramp;
  s.length = length;
  s.rise = rise;
  return s;
}
SegmentDef Gap(float length, float drop) {
  SegmentDef s;
  s.type = SegmentType::Gap;
  s.length = length;
  s.drop = drop;
  return s;
}
SegmentDef Landing(float length, float drop) {
  SegmentDef s;
  s.type = SegmentType::Landing;
  s.length = length;
  s.drop = drop;
  return s;
}
SegmentDef Loop(bool right, float radius, float shift = 0) {
  SegmentDef s;
  s.type = SegmentType::Loop;
  s.turnRight = right;
  s.radius = radius;
  s.shift = shift;
  return s;
}

float Heading360(float h) {
  float r = std::fmod(h, 360.0f);
  if (r < 0) r += 360.0f;
  if (r > 359.99f) r = 0;
  return r;
}

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(TrackPathTest, EndPoseOfEachSegmentKind) {
  struct Case {
    const char* name;
    TrackPose start;
    SegmentDef seg;
    Vector3 endPosition;
    float endHeading;
  };
  const Case cases[] = {
      {"straight", {}, Straight(50), {0, 0, 50}, 0},
      {"slope up", {}, Straight(30, 5), {0, 5, 30}, 0},
      {"slope down", {}, Straight(40, -8), {0, -8, 40}, 0},
      {"quarter right", {}, Curve(true, 20, 90), {20, 0, 20}, 90},
      {"quarter left", {}, Curve(false, 20, 90), {-20, 0, 20}, 270},
      {"hairpin right", {}, Curve(true, 10, 180), {20, 0, 0}, 180},
      {"climbing curve", {}, Curve(true, 30, 90, 6), {30, 6, 30}, 90},
      {"spiral turn", {}, Spiral(false, 15, 360, 12), {0, 12, 0}, 0},
      {"spiral and a half", {}, Spiral(true, 15, 540, 18), {30, 18, 0}, 180},
      {"ramp", {}, Ramp(10, 2), {0, 2, 10}, 0},
      {"gap with drop", {}, Gap(12, 3), {0, -3, 12}, 0},
      {"landing", {}, Landing(16, 2), {0, -2, 16}, 0},
      // A loop comes down 2.02 radii further on (it bends in gradually), shifted sideways.
      {"loop shifts right by width + 4", {}, Loop(true, 8), {16, 0, 8 * 2.0201f}, 0},
      {"loop shifts left by its shift", {}, Loop(false, 8, 10), {-10, 0, 8 * 2.0201f}, 0},
      {"straight heading east", {{5, 1, 5}, 90}, Straight(10), {15, 1, 5}, 90},
      {"right turn from heading east", {{0, 0, 0}, 90}, Curve(true, 10, 90), {10, 0, -10}, 180},
      {"left turn from heading south", {{0, 0, 0}, 180}, Curve(false, 10, 90), {10, 0, -10}, 90},
  };
  for (const Case& c : cases) {
    TrackPose end = SegmentEnd(c.start, c.seg, 12);
    ExpectNear(end.position, c.endPosition, 1e-3f, c.name);
    EXPECT_NEAR(Heading360(end.heading), c.endHeading, 1e-3f) << c.name;
  }
}

TEST(TrackPathTest, SegmentsChainAndLengthsAddUp) {
  TrackData data;
  data.road.width = 10;
  data.segments = {Straight(40), Curve(true, 20, 90), Straight(30, 4), Gap(10, 2), Straight(20)};
  TrackPath path(data);
  ASSERT_EQ(path.segments().size(), 5u);
  for (size_t i = 1; i < path.segments().size(); ++i) {
    const auto& prev = path.segments()[i - 1];
    const auto& seg = path.segments()[i];
    ExpectNear(seg.start.position, prev.end.position, 1e-4f, "joint " + std::to_string(i));
    EXPECT_FLOAT_EQ(seg.start.heading, prev.end.heading);
    EXPECT_NEAR(seg.startDistance, prev.startDistance + prev.length, 1e-3f);
  }
  EXPECT_NEAR(path.segments()[0].length, 40, 1e-3f);
  EXPECT_NEAR(path.segments()[1].length, 20 * kPi / 2, 1e-2f);
  // A slope is a little longer than its ground length.
  EXPECT_GT(path.segments()[2].length, 30.0f);
  EXPECT_LT(path.segments()[2].length, std::sqrt(30.0f * 30 + 4 * 4) + 0.2f);
  // Where it all ends: 40 north, 20 round to the east, 30 east climbing 4, 10 over the gap dropping 2, 20 more.
  ExpectNear(path.end().position, {20 + 30 + 10 + 20, 2, 60}, 1e-3f, "end");
  EXPECT_NEAR(path.length(), path.segments().back().startDistance + 20, 1e-3f);
}

TEST(TrackPathTest, RoadWidthPerSegment) {
  TrackData data;
  data.road.width = 12;
  SegmentDef beam = Straight(20);
  beam.type = SegmentType::Beam;
  beam.width = 4;
  SegmentDef wide = Straight(20);
  wide.width = 30;
  data.segments = {Straight(20), beam, Gap(8, 0), wide, Straight(10)};
  TrackPath path(data);
  const float expected[] = {12, 4, 4, 30, 12};  // the gap keeps the width before it
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(path.segments()[i].width, expected[i]) << "segment " << i;
    EXPECT_FLOAT_EQ(path.segments()[i].Frame(0.5f).width, expected[i]) << "segment " << i;
  }
  EXPECT_TRUE(path.segments()[2].Frame(0.5f).air);
  EXPECT_FALSE(path.segments()[3].Frame(0.5f).air);
}

TEST(TrackPathTest, FramesAreOrthonormalEverywhere) {
  TrackData data;
  data.segments = {Straight(20, 3), Curve(false, 25, 120, 5, 12), Spiral(true, 18, 400, 20), Ramp(12, 2.5f),
                   Gap(10, 1), Loop(true, 9), Straight(10)};
  TrackPath path(data);
  for (const RoadFrame& f : path.Sample(1.5f)) {
    EXPECT_NEAR(f.forward.magnitude(), 1, 1e-4f);
    EXPECT_NEAR(f.up.magnitude(), 1, 1e-4f);
    EXPECT_NEAR(f.right.magnitude(), 1, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(f.forward, f.up), 0, 1e-4f) << "at " << f.distance;
    EXPECT_NEAR(Vector3::Dot(f.forward, f.right), 0, 1e-4f) << "at " << f.distance;
    // Left-handed: right × up = forward.
    Vector3 fw = Vector3::Cross(f.right, f.up);
    EXPECT_NEAR(Vector3::Dot(fw, f.forward), 1, 1e-3f) << "at " << f.distance;
  }
}

TEST(TrackPathTest, BankLeansIntoTheCurveOnlyInsideIt) {
  for (bool right : {true, false}) {
    TrackData data;
    data.segments = {Curve(right, 40, 90, 0, 10)};
    TrackPath path(data);
    const PlacedSegment& s = path.segments()[0];
    for (float t : {0.0f, 1.0f}) {
      RoadFrame f = s.Frame(t);
      EXPECT_NEAR(f.up.y, 1, 1e-5f) << "level at the joint t=" << t;
    }
    RoadFrame mid = s.Frame(0.5f);
    float lean = std::asin(std::clamp(Vector3::Dot(mid.up, TrackPose{mid.position, mid.heading}.right()), -1.0f, 1.0f));
    EXPECT_NEAR(lean * 180 / kPi, right ? 10 : -10, 0.05f) << (right ? "right" : "left");
  }
}

TEST(TrackPathTest, SlopesStartAndEndLevel) {
  TrackData data;
  data.segments = {Straight(40, 8), Curve(true, 30, 90, -6)};
  TrackPath path(data);
  for (const PlacedSegment& s : path.segments()) {
    EXPECT_NEAR(s.Frame(0).forward.y, 0, 1e-5f);
    EXPECT_NEAR(s.Frame(1).forward.y, 0, 1e-5f);
  }
  // The steady grade in the middle of the 40 m slope: 8 m over 30 m of steady climb (a quarter eases in and out).
  float grade = path.segments()[0].Frame(0.5f).forward.y / std::hypot(path.segments()[0].Frame(0.5f).forward.z, 0.0f);
  EXPECT_NEAR(grade, 8.0f / (40 * 0.75f), 1e-3f);
  EXPECT_LT(path.segments()[1].Frame(0.5f).forward.y, 0);
}

TEST(TrackPathTest, RampLaunchesAtItsLipAngle) {
  TrackData data;
  data.segments = {Ramp(12, 2)};
  TrackPath path(data);
  RoadFrame start = path.segments()[0].Frame(0), lip = path.segments()[0].Frame(1);
  EXPECT_NEAR(start.forward.y, 0, 1e-5f);
  float pitch = std::atan2(lip.forward.y, lip.forward.z) * 180 / kPi;
  // Most of the ramp bends up, the last part is one grade: 2 / (2 − bend) of rise over length.
  const float grade = 2.0f / 12 * 2.0f / (2.0f - static_cast<float>(kRampBend));
  EXPECT_NEAR(pitch, std::atan(grade) * 180 / kPi, 1e-2f);
  EXPECT_NEAR(RampLipGrade(path.segments()[0].def), grade, 1e-6f);
  RoadFrame nearLip = path.segments()[0].Frame(0.9f);
  EXPECT_NEAR(nearLip.forward.y, lip.forward.y, 1e-5f);
  // Gently: nowhere does the grade change faster than it does over the bend.
  float bend = std::atan(grade) / (12 * static_cast<float>(kRampBend));
  for (int i = 1; i < 12; ++i) {
    float a0 = std::asin(path.segments()[0].Frame((i - 1) / 12.0f).forward.y);
    float a1 = std::asin(path.segments()[0].Frame(i / 12.0f).forward.y);
    EXPECT_LE((a1 - a0), bend * 1.05f + 1e-4f) << "piece " << i;
  }
}

TEST(TrackPathTest, LandingMeetsTheFallAndEasesOutLevel) {
  TrackData data;
  data.segments = {Landing(16, 2)};
  TrackPath path(data);
  RoadFrame first = path.segments()[0].Frame(0), last = path.segments()[0].Frame(1);
  EXPECT_LT(first.forward.y, -0.15f);  // steep down where the car comes down
  EXPECT_NEAR(last.forward.y, 0, 1e-5f);
  EXPECT_NEAR(-first.forward.y / first.forward.z, LandingGrade(data.segments[0]), 1e-4f);
  EXPECT_NEAR(LandingGrade(data.segments[0]), 2.0f / 16 * 2.0f / (1.0f + static_cast<float>(kLandingSteady)), 1e-6f);
  // Steady where the car comes down, and only then bending out.
  RoadFrame steady = path.segments()[0].Frame(static_cast<float>(kLandingSteady) * 0.9f);
  EXPECT_NEAR(steady.forward.y, first.forward.y, 1e-5f);
}

TEST(TrackPathTest, LoopStandsUpAndComesBackDown) {
  TrackData data;
  data.road.width = 10;
  data.segments = {Loop(true, 10)};
  TrackPath path(data);
  const PlacedSegment& s = path.segments()[0];
  RoadFrame top = s.Frame(0.5f);
  EXPECT_NEAR(top.up.y, -1, 0.02f);          // upside down at the top
  EXPECT_LT(top.forward.z, -0.9f);           // driving backwards there (and sideways towards the exit)
  EXPECT_NEAR(s.highest, 10 * 2.1758f, 0.1f);
  // It bends up gradually: level at the start, a quarter of the way round only at a fifth of the loop.
  EXPECT_NEAR(s.Frame(0).forward.y, 0, 1e-4f);
  EXPECT_LT(s.Frame(0.1f).forward.y, 0.35f);
  EXPECT_GT(s.Frame(0.3f).forward.y, 0.9f);
  EXPECT_GT(s.length, 10 * 8.3776f);
  EXPECT_LT(s.length, 10 * 8.3776f + 14);   // the way round plus at most the sideways shift
  // The way down keeps clear of the way up: the exit lies the shift aside.
  for (float t = 0.7f; t <= 1.0f; t += 0.05f) {
    RoadFrame down = s.Frame(t);
    RoadFrame up = s.Frame(1.0f - t);
    EXPECT_GT(std::fabs(down.position.x - up.position.x), 5.0f) << "at " << t;
  }
}

TEST(TrackPathTest, PlacesAlongTheTrack) {
  TrackData data;
  data.segments = {Straight(40), Curve(true, 20, 90)};
  TrackPath path(data);
  RoadFrame gate = path.FrameAt({0, 0.5f, 0});
  ExpectNear(gate.position, {0, 0, 20}, 1e-4f, "half way");
  RoadFrame aside = path.FrameAt({0, 0.5f, 3});
  ExpectNear(aside.position, {3, 0, 20}, 1e-4f, "3 m to the right");
  RoadFrame endOfCurve = path.FrameAt({1, 1.0f, -2});
  ExpectNear(endOfCurve.position, {20, 0, 60 + 2}, 1e-3f, "end of the curve, 2 m left (north)");
  EXPECT_NEAR(endOfCurve.distance, 40 + 10 * kPi, 1e-2f);
  // Distances map back to places.
  ExpectNear(path.FrameAtDistance(10).position, {0, 0, 10}, 1e-3f, "10 m");
  EXPECT_NEAR(path.NearestDistance({1, 0.5f, 31}), 31, 1.1f);
  EXPECT_NEAR(path.FrameAtDistance(1e6f).distance, path.length(), 1e-3f);
}

}  // namespace
}  // namespace game
