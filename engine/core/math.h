// Vaulter engine — vector maths.
//
// The game's world is left-handed with Y up: +X right, +Y up, +Z forward. Angles in the public API are degrees;
// Euler angles apply Z first, then X, then Y (roll, pitch, yaw), so a yaw never disturbs the horizon.
//
// Sections: Mathf · Vector2 · Vector3 · Vector4 · Quaternion · Matrix4x4 · Color · Rect
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// ---- Mathf: scalar helpers --------------------------------------------------------------------------------------
namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Approximately() spells out its own 1e-6f rather than reading this constant, so changing the
// value here does not alter that comparison.
inline constexpr float Epsilon = 1e-6f;
// The low bound is tested first. A NaN fails both comparisons and comes back unchanged, so
// clamping does not filter it out.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is clamped, so the result stays between a and b. Use LerpUnclamped to go beyond either end.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 instead of dividing by zero. The ends may also run downwards:
// InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
/// Wraps an angle difference into (-180, 180].
inline float DeltaAngle(float current, float target) {
  // fmod keeps the sign of its first argument and lands strictly between -360 and 360, so a single
  // correction by 360 is enough. From 350 to 10 the raw difference is -340, which becomes 20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
// Takes the short way round, but the result is not wrapped again: LerpAngle(350, 10, 1) gives 370,
// not 10.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Returns target itself once it is within reach, so the value cannot overshoot or jitter around
// it. A negative maxDelta moves away from the target instead.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0 and can be used directly as a factor.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// floor rounds towards minus infinity, so negative t wraps upwards too: Repeat(-1, 3) is -1 + 3 =
// 2. The clamp catches rounding that would land just outside the range. length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a sawtooth of twice the length into a triangle wave. With length 3, t = 4 stays 4 after
// Repeat, and 3 - |4 - 3| gives 2, on the way back down.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Here t is the fraction between from and to, not a value to be located between two edges. The
// curve 3t² - 2t³ starts and ends with zero slope; t = 0.25 becomes 0.15625.
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand, so big values can still match: around 1000 it is
  // about 0.001. Below magnitude 8 the fixed floor of 8e-6 takes over, which keeps comparisons
  // near zero from demanding exact equality.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
/// Critically damped spring towards a target (the smooth follow of cameras and needles).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
}  // namespace Mathf

// ---- Vector2 ------------------------------------------------------------------------------------------------------
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of each component, with no tolerance. Computed values that differ by rounding
  // alone are unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root. Compare it with a squared distance, not with a plain one.
  float sqrMagnitude() const { return x * x + y * y; }
  // Lengths of 1e-9 or less give the zero vector rather than a division by almost nothing, so
  // callers cannot assume that the result has length 1.
  Vector2 normalized() const { float m = magnitude(); return m > 1e-9f ? *this / m : Vector2{}; }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// ---- Vector3 ------------------------------------------------------------------------------------------------------
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit on purpose of use: a Vector2 converts silently wherever a Vector3 is expected,
  // with z set to 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  // Indices are expected to be 0 to 2. There is no range check, and any value other than 0 or 1
  // reads z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const { float m = magnitude(); return m > 1e-9f ? *this / m : Vector3{}; }
  void Normalize() { *this = normalized(); }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Left-handed cross product: Cross(right, up) == forward.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    // The order of the arguments matters: swapping a and b flips the sign of the result.
    // SignedAngle depends on that sign.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Dividing by Dot(n, n) means n need not be unit length. For v = (3, 4, 0) and n = (2, 0, 0),
  // the factor is 6 / 4 = 1.5 and the result is (3, 0, 0). A zero n yields the zero vector.
  static Vector3 Project(Vector3 v, Vector3 n) {
    float d = Dot(n, n);
    return d < 1e-12f ? Vector3{} : n * (Dot(v, n) / d);
  }
  // n is the plane's normal. What remains after removing the part along n lies in the plane; a
  // zero n leaves v unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
  static Vector3 MoveTowards(Vector3 c, Vector3 t, float maxDelta) {
    Vector3 d = t - c;
    float m = d.magnitude();
    // Arrival returns t itself, so callers may test for it with ==. The second condition prevents
    // a division by zero when the points coincide and maxDelta is negative.
    return (m <= maxDelta || m < 1e-9f) ? t : c + d / m * maxDelta;
  }
  /// Unsigned angle in degrees.
  static float Angle(Vector3 a, Vector3 b) {
    // One square root of the product replaces two separate ones.
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1 for parallel vectors, where acos would return
    // NaN, hence the clamp.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // axis decides the sign alone; the vectors are not projected onto the plane around it. From
  // forward to right about up, the cross product is (0, 1, 0), so the angle is +90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
  }
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt);
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// ---- Vector4 ------------------------------------------------------------------------------------------------------
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;
};

// ---- Quaternion ---------------------------------------------------------------------------------------------------
struct Quaternion {
  // w starts at 1, so a default Quaternion is the identity rotation and not an all-zero value.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Compares components, not rotations: q and -q turn a vector the same way but are unequal here.
  constexpr bool operator==(const Quaternion&) const = default;
  // Hamilton product. It does not commute: a * b applies b first and then a, which is why a
  // parent's rotation goes on the left of a child's.
  Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vector3 operator*(Vector3 v) const;
  Quaternion normalized() const;
  // For a unit quaternion the conjugate is the inverse. Normalising afterwards removes length
  // drift, so a scaled input still gives a pure rotation.
  Quaternion inverse() const { return Quaternion{-x, -y, -z, w}.normalized(); }
  /// Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // For unit quaternions, a value near 1 or near -1 means almost the same rotation, since q and -q
  // are equivalent.
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b);
};

// ---- Matrix4x4 (column-major, m[col][row]) ------------------------------------------------------------------------
struct Matrix4x4 {
  // Each inner list is a column, not a row. The identity is symmetric and hides this, so take care
  // when writing other matrices in this form.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 Rotate(Quaternion r);
  /// Perspective projection for a left-handed view looking down +Z into OpenGL clip space.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  /// View matrix of a camera at `eye` looking along `forward` (left-handed).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 forward, Vector3 up);
  Matrix4x4 operator*(const Matrix4x4& b) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 operator*(Vector4 v) const;
  Matrix4x4 inverse() const;
  /// inverse().MultiplyPoint3x4(p), bit for bit, without the inverse's last row, which a point never meets.
  Vector3 InverseMultiplyPoint3x4(Vector3 p) const;
  Matrix4x4 transpose() const;
  // Sixteen consecutive floats, column after column: the element at row r and column c is data()[c
  // * 4 + r]. This is the order OpenGL takes without transposing.
  const float* data() const { return &m[0][0]; }
};

// ---- Color --------------------------------------------------------------------------------------------------------
struct Color {
  // Defaults to opaque white, the neutral value for the Color product, so an unset tint changes
  // nothing.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled along with the rest, so dimming a colour also makes it more transparent:
  // white() * 0.5f has an alpha of 0.5. Nothing is clamped to 1.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Transparent black, not transparent white. Blending from it with Lerp darkens on the way:
  // halfway to red() is (0.5, 0, 0, 0.5).
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // A slightly warm yellow, so it does not equal red() + green().
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  /// From 0xRRGGBB or 0xRRGGBBAA written as "#rrggbb" / "#rrggbbaa"; white when malformed.
  static Color FromHex(const char* hex);
  // Channels are blended independently, alpha included, with no premultiplication by alpha.
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// ---- Rect ---------------------------------------------------------------------------------------------------------
struct Rect {
  // x and y are the minimum corner as long as width and height are not negative. xMin() and xMax()
  // do not reorder a negative size.
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // All four edges count as inside, so a point on a border shared by two rects is in both, and a
  // zero-sized Rect contains its own corner.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

}  // namespace engine
