/*
 * Implements the engine's float maths: damped smoothing, quaternion rotations, 4x4 matrices and
 * hex colours. Matrices are indexed m[column][row] and multiply column vectors, so in A * B the
 * right-hand one applies first, and translation sits in m[3]. Quaternions compose in the same
 * order, and Rotate turns one into a matrix. X is right, Y up and Z forward. The functions keep no
 * state between calls; SmoothDamp hands its velocity back through a reference. Several degenerate
 * inputs have a fixed fallback, such as the identity or white.
 */
#include "engine/core/math.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {

// Moves current towards target like a critically damped spring, where e approximates exp(-x). The
// caller must keep velocity between calls and pass it back unchanged. From 0 to 10 at rest, with
// smoothTime 1 and deltaTime 0.1: omega is 2, x is 0.2, e is about 0.819, and the result is about
// 0.17 with velocity about 3.28.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits speed by limiting the distance the spring sees: with maxSpeed 5 and smoothTime 1, a
  // target 10 away is treated as one 5 away. The true target stays in original for the overshoot
  // test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step passed the target from either side; the result then lands exactly on it.
  // The deltaTime check avoids dividing by zero.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
  }
  return out;
}

// Each axis is smoothed on its own, with its own velocity component and the default speed limit.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = q v q*, expanded.
  Vector3 u{x, y, z};
  // The shortcut holds for a unit quaternion; nothing here normalises it. For 90 degrees about Y
  // and v = (0,0,1), t is (1.414,0,0), t * w gives (1,0,0), the last cross gives (0,0,-1), and the
  // sum is (1,0,0): forward turns to right.
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  // Our Cross is the standard formula; the rotation identity holds in either handedness.
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  // A length this near zero holds no usable direction, and dividing by it would blow up.
  if (n < 1e-12f) return identity();
  return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 a = axis.normalized();
  // A quaternion stores half the angle: 90 degrees gives w = cos 45° = 0.707.
  float h = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return Quaternion{a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Z, then X, then Y: q = qy * qx * qz.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // Looking almost straight up or down (beyond about 89.7 degrees), Y and Z turn about the same
  // line and cannot be told apart. Z is set to 0 and Y carries the whole turn.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(Mathf::PI / 2, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float r) {
    float d = r * Mathf::Rad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, so this keeps the result below it.
    // An angle of -30 comes out as 330.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// Builds right, up and forward axes and converts that matrix to a quaternion. The given up need
// not be perpendicular to forward, since the real one is recomputed from the other two.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() < 1e-12f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // When up is parallel to forward the cross product vanishes, so another axis is tried; looking
  // straight up, for example, falls back on the Z axis.
  if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3::forward(), f);
  if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves first for a component that is clearly not zero, then divides by s, which is
  // four times that component. This keeps s at about 2 or more. The identity has trace 3, so s = 4
  // and w = 1; a half turn about Y has trace -1, takes the third branch and gives y = 1, w = 0.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite directions both the cross product and 1 + d vanish, so any perpendicular axis
  // serves for the half turn. Up replaces right when the direction itself lies along X.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // Adding 1 to the cosine and normalising halves the angle without trigonometry. From X to Y: c =
  // (0,0,1), w = 1, normalised to (0, 0, 0.707, 0.707), a quarter turn about Z.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // A quaternion and its negative are the same rotation; flipping one makes the blend take the
  // shorter way.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near 1 the sine used as divisor approaches zero. Below about 3.6 degrees of rotation a plain
  // blend is nearly the same.
  if (d > 0.9995f) return Lerp(a, b, t);
  float th = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
  float s = std::sin(th);
  // With d = 0 and t = 0.5, th is 90 degrees and both weights are 0.707.
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

// Returns 0 to 180 degrees. The absolute value treats a quaternion and its negative as equal, and
// the dot product is the cosine of half the angle, hence the factor 2. Differences below about
// 0.16 degrees read as 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::fabs(Dot(a.normalized(), b.normalized()));
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero. Because Angle reads very small differences as 0, the last 0.16
  // degrees or so are taken in one step, whatever maxDegrees says.
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the min stops the turn at the target.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Entry (row, c) is this matrix's row times b's column. The sum goes to a separate matrix,
      // so the operands stay intact even in a = a * a.
      for (int k = 0; k < 4; ++k) s += m[k][row] * b.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  // Only the translation is written here, which relies on a default Matrix4x4 being the identity;
  // Scale and Rotate rely on it too.
  Matrix4x4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

// Expects a unit quaternion. The three columns written are where the X, Y and Z axes end up after
// the rotation.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0][0] = 1 - 2 * (yy + zz);
  r.m[0][1] = 2 * (xy + wz);
  r.m[0][2] = 2 * (xz - wy);
  r.m[1][0] = 2 * (xy - wz);
  r.m[1][1] = 1 - 2 * (xx + zz);
  r.m[1][2] = 2 * (yz + wx);
  r.m[2][0] = 2 * (xz + wy);
  r.m[2][1] = 2 * (yz - wx);
  r.m[2][2] = 1 - 2 * (xx + yy);
  return r;
}

// Applies scale first, then rotation, then translation.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  const float* rot = r.data();
  // The shortcut below leaves out products with zero, but zero times infinity or NaN is NaN.
  // Non-finite input therefore takes the full multiplication, which carries those NaNs through.
  bool finite = std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z) && std::isfinite(s.x) &&
                std::isfinite(s.y) && std::isfinite(s.z);
  for (int i = 0; i < 16 && finite; ++i) finite = std::isfinite(rot[i]);
  if (!finite) return Translate(t) * r * Scale(s);
  // Translate(t) · R · Scale(s) written out: every other term of those two products is an exact zero (or a product
  // with an exact one), so each entry comes out bit for bit the same. The "+ 0" keeps the sums' sign of zero (a sum
  // that starts at +0 never ends at −0). Transforms are recomputed thousands of times a step.
  const float scale[3] = {s.x, s.y, s.z};
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r.m[c][row] = r.m[c][row] * scale[c] + 0.0f;
  r.m[3][0] = t.x + 0.0f;
  r.m[3][1] = t.y + 0.0f;
  r.m[3][2] = t.z + 0.0f;
  return r;
}

// The field of view is vertical, and n and f must differ. With n = 1 and f = 3, m[2][2] is 2 and
// m[3][2] is -3: depth 1 gives -1 / 1 = -1, and depth 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  // Left-handed view space (+Z into the screen) to OpenGL clip space (-1..1 depth).
  Matrix4x4 r;
  float t = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  r.m[0][0] = t / aspect;
  r.m[1][1] = t;
  r.m[2][2] = (f + n) / (f - n);
  // Copies view depth into w, so the later divide by w shrinks distant things.
  r.m[2][3] = 1.0f;
  r.m[3][2] = -2.0f * f * n / (f - n);
  r.m[3][3] = 0.0f;
  return r;
}

// Maps each range linearly to -1..1, so the two ends of a range must differ. For l = 0 and rt =
// 200 the scale is 0.01 and the offset -1, which puts x = 50 at -0.5.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.m[0][0] = 2.0f / (rt - l);
  r.m[1][1] = 2.0f / (t - b);
  r.m[2][2] = 2.0f / (f - n);
  r.m[3][0] = -(rt + l) / (rt - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

// Builds the world-to-view matrix, the inverse of the camera's own placement: its axes go in as
// rows and the eye is projected on them and negated. The second argument is a direction, not a
// point, and must not be parallel to up. With the eye at (0,0,-5) facing +Z, the world origin
// lands at view depth 5.
Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  Vector3 r = Vector3::Cross(up, f).normalized();
  Vector3 u = Vector3::Cross(f, r);
  Matrix4x4 m;
  m.m[0][0] = r.x; m.m[1][0] = r.y; m.m[2][0] = r.z;
  m.m[0][1] = u.x; m.m[1][1] = u.y; m.m[2][1] = u.z;
  m.m[0][2] = f.x; m.m[1][2] = f.y; m.m[2][2] = f.z;
  m.m[3][0] = -Vector3::Dot(r, eye);
  m.m[3][1] = -Vector3::Dot(u, eye);
  m.m[3][2] = -Vector3::Dot(f, eye);
  return m;
}

// Takes w as 1 and ignores the bottom row, so it suits matrices made of move, turn and scale; a
// projection needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector3 r = MultiplyPoint3x4(p);
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  // Where w is almost zero the point has no finite projection, and the undivided value is
  // returned.
  return std::fabs(w) > 1e-12f ? r / w : r;
}

// Leaves out the translation, as fits a direction. The result keeps the matrix's scale and is not
// normalised.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
  return r;
}

namespace {

/// The cofactors of `a` (inverse() divides them by the determinant), without the four of the last row (3, 7, 11, 15)
/// unless asked: a point brought into a frame never meets them.
void Cofactors(const float* a, float* inv, bool lastRow) {
  // Results are stored already transposed, so inv[i] divided by the determinant is entry i of the
  // inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  // Without lastRow the entries 3, 7, 11 and 15 stay unset, and the caller must not read them.
  if (!lastRow) return;
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  const float* a = data();
  float inv[16];
  Cofactors(a, inv, true);
  // The determinant needs just inv[0], [4], [8] and [12], which Cofactors fills in either mode.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix with no usable inverse gives the identity. The limit is absolute: a uniform scale of
  // 0.001 has determinant 1e-9 and inverts, while 1e-7 has 1e-21 and does not.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  float* o = &r.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * det;
  return r;
}

// Gives the point that inverse().MultiplyPoint3x4(p) would, with less work. A singular matrix
// returns p unchanged, matching inverse()'s identity fallback. The brackets multiply by det first,
// as inverse() does, so a change to one belongs in the other.
Vector3 Matrix4x4::InverseMultiplyPoint3x4(Vector3 p) const {
  const float* a = data();
  float inv[16];
  Cofactors(a, inv, false);
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (std::fabs(det) < 1e-20f) return Matrix4x4().MultiplyPoint3x4(p);
  det = 1.0f / det;
  // MultiplyPoint3x4 of the inverse, whose entry m[i][j] is inv[4i + j] · det.
  return {(inv[0] * det) * p.x + (inv[4] * det) * p.y + (inv[8] * det) * p.z + (inv[12] * det),
          (inv[1] * det) * p.x + (inv[5] * det) * p.y + (inv[9] * det) * p.z + (inv[13] * det),
          (inv[2] * det) * p.x + (inv[6] * det) * p.y + (inv[10] * det) * p.z + (inv[14] * det)};
}

// Accepts six or eight hex digits with an optional leading '#'; null, another length or a stray
// character gives white.
Color Color::FromHex(const char* hex) {
  if (!hex) return white();
  if (*hex == '#') ++hex;
  size_t n = std::strlen(hex);
  if (n != 6 && n != 8) return white();
  for (size_t i = 0; i < n; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return white();
  // The digit check above matters because strtoul alone would also take signs, spaces and a "0x"
  // prefix. "#FF8000" becomes 0xFF8000, then 0xFF8000FF with full alpha added, and so (1, 0.502,
  // 0, 1).
  unsigned long v = std::strtoul(hex, nullptr, 16);
  if (n == 6) v = (v << 8) | 0xFF;
  return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
          (v & 0xFF) / 255.0f};
}

}  // namespace engine
