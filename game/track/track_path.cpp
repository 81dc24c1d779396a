#include "game/track/track_path.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

using engine::Mathf::Deg2Rad;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A climb that starts and ends level and keeps one steady grade in between (no kink at either joint).
// Returns the height fraction at t and its derivative.
void EaseClimb(double t, double& y, double& dy) {
  constexpr double b = 0.25;  // the first and last quarter bend into and out of the grade
  constexpr double k = 1.0 / (2.0 * b * (1.0 - b));
  if (t < b) {
    y = t * t * k;
    dy = 2.0 * t * k;
  } else if (t > 1.0 - b) {
    double u = 1.0 - t;
    y = 1.0 - u * u * k;
    dy = 2.0 * u * k;
  } else {
    y = (t - b / 2.0) / (1.0 - b);
    dy = 1.0 / (1.0 - b);
  }
}

double SmoothStep(double t) { return t * t * (3.0 - 2.0 * t); }

// A landing's depth fraction at t: a steady grade of 2 / (1 + kLandingSteady) over the first kLandingSteady of it,
// then a parabola out to level.
void LandingProfile(double t, double& y, double& dy) {
  constexpr double a = kLandingSteady, c = 2.0 / (1.0 + a);
  if (t < a) {
    y = c * t;
    dy = c;
  } else {
    double u = t - a;
    y = c * a + c * u - c * u * u / (2.0 * (1.0 - a));
    dy = c * (1.0 - u / (1.0 - a));
  }
}

// A loop in the side view (height y, forward z) at fraction t, with its derivatives by t. The road bends up
// gradually: its curvature grows from nothing to 1 / radius over the first quarter of the way, holds round the top and
// eases off again over the last quarter, so a car's springs take the load in steadily rather than at one corner. The
// same curvature table makes every loop; it is integrated once, in units of the radius.
void LoopShape(double radius, double t, double& y, double& z, double& dy, double& dz) {
  constexpr int kSteps = 2048;
  struct Table {
    std::vector<double> y, z, phi;
    double length = 0;  // for radius 1
  };
  static const Table table = [] {
    Table tb;
    // Curvature w(u) · κ: ramps over the first and last quarter, steady between; it turns 2π in all.
    auto w = [](double u) { return u < 0.25 ? u / 0.25 : (u > 0.75 ? (1.0 - u) / 0.25 : 1.0); };
    double area = 0;
    for (int i = 0; i < kSteps; ++i) area += w((i + 0.5) / kSteps) / kSteps;
    tb.length = 2.0 * kPi / area;  // with κ = 1 at the top
    tb.y.resize(kSteps + 1);
    tb.z.resize(kSteps + 1);
    tb.phi.resize(kSteps + 1);
    double phi = 0, py = 0, pz = 0;
    for (int i = 0; i < kSteps; ++i) {
      const double ds = tb.length / kSteps;
      const double mid = phi + w((i + 0.5) / kSteps) * ds * 0.5;
      py += std::sin(mid) * ds;
      pz += std::cos(mid) * ds;
      phi += w((i + 0.5) / kSteps) * ds;
      tb.y[static_cast<size_t>(i) + 1] = py;
      tb.z[static_cast<size_t>(i) + 1] = pz;
      tb.phi[static_cast<size_t>(i) + 1] = phi;
    }
    return tb;
  }();
  const double f = std::clamp(t, 0.0, 1.0) * kSteps;
  const size_t i = std::min(static_cast<size_t>(f), static_cast<size_t>(kSteps) - 1);
  const double k = f - static_cast<double>(i);
  y = radius * (table.y[i] + (table.y[i + 1] - table.y[i]) * k);
  z = radius * (table.z[i] + (table.z[i + 1] - table.z[i]) * k);
  const double phi = table.phi[i] + (table.phi[i + 1] - table.phi[i]) * k;
  const double speed = radius * table.length;  // metres per unit of t
  dy = std::sin(phi) * speed;
  dz = std::cos(phi) * speed;
}

// A kicker's height fraction at t: a parabola over the first kRampBend of it, then a straight grade of
// 2 / (2 − kRampBend) to the lip.
void RampProfile(double t, double& y, double& dy) {
  constexpr double b = kRampBend, k = 1.0 / (b * (2.0 - b));
  y = t < b ? k * t * t : k * b * b + 2.0 * k * b * (t - b);
  dy = t < b ? 2.0 * k * t : 2.0 * k * b;
}
double SmoothStepSlope(double t) { return 6.0 * t * (1.0 - t); }

struct Local {
  double x, y, z;     // right, up, forward of the segment's start pose
  double dx, dy, dz;  // derivative by t
};

// The centre line of one segment in its start pose's frame, at fraction t.
Local LocalPoint(const SegmentDef& s, double t, double shift) {
  Local p{};
  const double sigma = s.turnRight ? 1.0 : -1.0;
  switch (s.type) {
    case SegmentType::Straight:
    case SegmentType::Slope:
    case SegmentType::Beam: {
      double e, de;
      EaseClimb(t, e, de);
      p = {0, s.rise * e, s.length * t, 0, s.rise * de, s.length};
      break;
    }
    case SegmentType::Ramp: {
      // Level where the car drives on, bending up gently, then one steady grade to the lip. The bend is long so a
      // fast car's springs are not crushed, and the whole car is on the grade when it leaves, so it flies level
      // instead of being flipped by a curving kicker.
      double y, dy;
      RampProfile(t, y, dy);
      p = {0, s.rise * y, s.length * t, 0, s.rise * dy, s.length};
      break;
    }
    case SegmentType::Landing: {
      // One steady downward grade over its first part, where the falling car comes down on it, then a bend out
      // to level road.
      double y, dy;
      LandingProfile(t, y, dy);
      p = {0, -s.drop * y, s.length * t, 0, -s.drop * dy, s.length};
      break;
    }
    case SegmentType::Gap:
      p = {0, -s.drop * t, s.length * t, 0, -s.drop, s.length};
      break;
    case SegmentType::Curve:
    case SegmentType::Spiral: {
      double a = s.angle * kPi / 180.0;
      double phi = a * t;
      double e, de;
      EaseClimb(t, e, de);
      p = {sigma * s.radius * (1.0 - std::cos(phi)), s.rise * e, s.radius * std::sin(phi),
           sigma * s.radius * a * std::sin(phi), s.rise * de, s.radius * a * std::cos(phi)};
      break;
    }
    case SegmentType::Loop: {
      double y, z, dy, dz;
      LoopShape(s.radius, t, y, z, dy, dz);
      p = {sigma * shift * SmoothStep(t), y, z, sigma * shift * SmoothStepSlope(t), dy, dz};
      break;
    }
  }
  return p;
}

double HeadingChange(const SegmentDef& s, double t) {
  if (s.type == SegmentType::Curve || s.type == SegmentType::Spiral) return (s.turnRight ? 1.0 : -1.0) * s.angle * t;
  return 0;
}

double LoopShift(const SegmentDef& s, float width) { return s.shift > 0 ? s.shift : width + 4.0; }

// How far the road leans at t: none at the joints, the full bank through the middle of the curve.
double BankAt(const SegmentDef& s, double t, double arcLength) {
  if (s.bank == 0 || (s.type != SegmentType::Curve && s.type != SegmentType::Spiral)) return 0;
  double f = std::clamp(18.0 / std::max(arcLength, 1.0), 0.12, 0.4);
  double in = SmoothStep(std::clamp(t / f, 0.0, 1.0));
  double out = SmoothStep(std::clamp((1.0 - t) / f, 0.0, 1.0));
  return s.bank * in * out;
}

Vector3 ToWorld(const TrackPose& start, double x, double y, double z) {
  Vector3 f = start.forward(), r = start.right();
  return start.position + r * static_cast<float>(x) + Vector3::up() * static_cast<float>(y) + f * static_cast<float>(z);
}

Vector3 DirToWorld(const TrackPose& start, double x, double y, double z) {
  Vector3 f = start.forward(), r = start.right();
  return (r * static_cast<float>(x) + Vector3::up() * static_cast<float>(y) + f * static_cast<float>(z)).normalized();
}

constexpr int kArcSteps = 64;

}  // namespace

Vector3 TrackPose::forward() const {
  float h = heading * Deg2Rad;
  return {std::sin(h), 0, std::cos(h)};
}
Vector3 TrackPose::right() const {
  float h = heading * Deg2Rad;
  return {std::cos(h), 0, -std::sin(h)};
}

Quaternion RoadFrame::rotation() const { return Quaternion::LookRotation(forward, up); }

TrackPose SegmentEnd(const TrackPose& start, const SegmentDef& data, float roadWidth) {
  Local p = LocalPoint(data, 1.0, LoopShift(data, roadWidth));
  TrackPose end;
  end.position = ToWorld(start, p.x, p.y, p.z);
  end.heading = start.heading + static_cast<float>(HeadingChange(data, 1.0));
  // Keep headings in (-360, 360) so long tracks do not drift into large numbers.
  end.heading = std::fmod(end.heading, 360.0f);
  return end;
}

RoadFrame PlacedSegment::Frame(float tf) const {
  double t = std::clamp(static_cast<double>(tf), 0.0, 1.0);
  Local p = LocalPoint(def, t, LoopShift(def, width));
  RoadFrame f;
  f.position = ToWorld(start, p.x, p.y, p.z);
  f.forward = DirToWorld(start, p.dx, p.dy, p.dz);
  f.heading = start.heading + static_cast<float>(HeadingChange(def, t));
  f.width = width;
  f.air = def.type == SegmentType::Gap;
  // Distance: interpolate the arc table later filled by TrackPath; a lone segment measures itself.
  f.distance = startDistance + static_cast<float>(t) * length;

  TrackPose here{f.position, f.heading};
  Vector3 rightFlat = def.type == SegmentType::Loop ? start.right() : here.right();
  Vector3 up = Vector3::Cross(f.forward, rightFlat).normalized();
  double bank = BankAt(def, t, length);
  if (bank != 0) {
    Vector3 r = Vector3::Cross(up, f.forward).normalized();
    float b = static_cast<float>(bank) * Deg2Rad * (def.turnRight ? 1.0f : -1.0f);
    up = (up * std::cos(b) + r * std::sin(b)).normalized();
  }
  f.up = up;
  f.right = Vector3::Cross(up, f.forward).normalized();
  return f;
}

int PlacedSegment::Pieces() const {
  auto atLeast = [](double v) { return std::max(1, static_cast<int>(std::ceil(v))); };
  switch (def.type) {
    case SegmentType::Straight:
    case SegmentType::Slope:
    case SegmentType::Beam:
      return def.rise == 0 ? atLeast(length / 6.0) : atLeast(length / 2.0);
    case SegmentType::Ramp:
    case SegmentType::Landing: return atLeast(length / 1.0);
    case SegmentType::Gap: return 1;
    case SegmentType::Curve:
    case SegmentType::Spiral: return std::max(atLeast(def.angle / 3.0), atLeast(length / 2.5));
    case SegmentType::Loop: return atLeast(length / 1.0);
  }
  return 1;
}

TrackPath::TrackPath(const TrackData& data, TrackPose start) {
  TrackPose pose = start;
  float width = data.road.width;
  float distance = 0;
  for (const SegmentDef& s : data.segments) {
    PlacedSegment seg;
    seg.def = s;
    seg.start = pose;
    // A gap keeps the width of the road before it (its catch zone and the driver's line use it).
    if (s.type != SegmentType::Gap) width = s.width > 0 ? s.width : data.road.width;
    seg.width = width;
    seg.rails = s.rails == Rails::Default ? data.road.rails : s.rails;
    seg.kerbs = s.kerbs.value_or(s.type == SegmentType::Curve || s.type == SegmentType::Spiral);
    seg.startDistance = distance;
    // Length along the road: integrate the speed of the centre line over t.
    double len = 0;
    double shift = LoopShift(s, width);
    for (int i = 0; i < kArcSteps; ++i) {
      Local p = LocalPoint(s, (i + 0.5) / kArcSteps, shift);
      len += std::sqrt(p.dx * p.dx + p.dy * p.dy + p.dz * p.dz) / kArcSteps;
    }
    seg.length = static_cast<float>(len);
    seg.end = SegmentEnd(pose, s, width);
    seg.lowest = std::min(seg.start.position.y, seg.end.position.y);
    seg.highest = std::max(seg.start.position.y, seg.end.position.y);
    for (int i = 1; i < 32; ++i) {
      float y = seg.Frame(i / 32.0f).position.y;
      seg.lowest = std::min(seg.lowest, y);
      seg.highest = std::max(seg.highest, y);
    }
    distance += seg.length;
    pose = seg.end;
    segments_.push_back(std::move(seg));
  }
  length_ = distance;
  coarse_ = Sample(2.0f);
}

RoadFrame TrackPath::FrameAt(const TrackPlace& place) const {
  if (segments_.empty()) return {};
  int i = std::clamp(place.segment, 0, static_cast<int>(segments_.size()) - 1);
  RoadFrame f = segments_[static_cast<size_t>(i)].Frame(place.at);
  f.position = f.position + f.right * place.side;
  return f;
}

RoadFrame TrackPath::FrameAtDistance(float d) const {
  if (segments_.empty()) return {};
  d = std::clamp(d, 0.0f, length_);
  for (const PlacedSegment& s : segments_)
    if (d <= s.startDistance + s.length || &s == &segments_.back())
      return s.Frame(s.length > 0 ? (d - s.startDistance) / s.length : 0.0f);
  return segments_.back().Frame(1);
}

float TrackPath::NearestDistance(Vector3 p) const {
  float best = 1e30f, at = 0;
  for (const RoadFrame& f : coarse_) {
    float d = (f.position - p).sqrMagnitude();
    if (d < best) {
      best = d;
      at = f.distance;
    }
  }
  return at;
}

std::vector<RoadFrame> TrackPath::Sample(float step) const {
  std::vector<RoadFrame> out;
  step = std::max(step, 0.05f);
  for (const PlacedSegment& s : segments_) {
    int n = std::max(1, static_cast<int>(std::ceil(s.length / step)));
    for (int i = (out.empty() ? 0 : 1); i <= n; ++i) out.push_back(s.Frame(static_cast<float>(i) / n));
  }
  return out;
}

float JumpSpeedKmh(const TrackPath& path, int segment) {
  const auto& segs = path.segments();
  if (segment < 0 || segment + 1 >= static_cast<int>(segs.size())) return 0;
  const size_t i = static_cast<size_t>(segment);
  const PlacedSegment& ramp = segs[i];
  const PlacedSegment& gap = segs[i + 1];
  if (ramp.def.type != SegmentType::Ramp || gap.def.type != SegmentType::Gap) return 0;
  // A throw from the lip. The car leaves a little flatter than the lip: its wheels follow the kicker only so far.
  const double g = 9.81;
  const double theta = std::atan(RampLipGrade(ramp.def)) * 0.9;
  const PlacedSegment* landing =
      i + 2 < segs.size() && segs[i + 2].def.type == SegmentType::Landing ? &segs[i + 2] : nullptr;
  double x = gap.def.length + 6.0, d = gap.def.drop;
  if (landing) {
    const double onto = std::min(3.0, landing->def.length * 0.3);
    x = gap.def.length + onto;
    d += onto * LandingGrade(landing->def);
  }
  const double denom = 2.0 * std::cos(theta) * std::cos(theta) * (x * std::tan(theta) + d);
  const double v = denom > 0 ? std::sqrt(g * x * x / denom) : 30.0;
  return static_cast<float>(std::clamp(v * 3.6 + 4.0, 40.0, 140.0));
}

}  // namespace game
