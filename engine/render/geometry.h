// Vaulter render — small geometry types the renderer and the game share: bounding boxes, rays, view frustums.
//
// Bounds and Ray are the shapes mesh bounds, picking and culling talk in. They live here until the engine core grows
// its own; everything is header-only and free of GL.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

// ---- Bounds: an axis-aligned box as centre and half-size ----------------------------------------------------------
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis; never negative

  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vector3 mn, Vector3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  bool Contains(Vector3 p) const {
    Vector3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
  }
  /// The box that holds this box after `m` (rotations grow it: the result stays axis-aligned).
  Bounds Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row)
      e[row] = std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y +
               std::fabs(m.m[2][row]) * extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
  }
};

// ---- Ray ----------------------------------------------------------------------------------------------------------
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};  // unit length
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// ---- Frustum: six planes taken from a view-projection matrix ---------------------------------------------------------
/// Planes point inwards (a*x + b*y + c*z + d >= 0 inside), normalised so that plane distances are in world units.
struct Frustum {
  std::array<Vector4, 6> planes;  // left, right, bottom, top, near, far

  static Frustum FromMatrix(const Matrix4x4& vp) {
    // Rows of the column-major matrix (m[col][row]).
    auto row = [&](int r) { return Vector4{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vector4 a, Vector4 b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
    auto sub = [](Vector4 a, Vector4 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
    Frustum f;
    f.planes = {add(r3, r0), sub(r3, r0), add(r3, r1), sub(r3, r1), add(r3, r2), sub(r3, r2)};
    for (Vector4& p : f.planes) {
      float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      if (len > 1e-12f) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
    return f;
  }
  /// False only when the box lies wholly outside one plane (a box near a corner may pass: that is fine for culling).
  bool Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
      float r = b.extents.x * std::fabs(p.x) + b.extents.y * std::fabs(p.y) + b.extents.z * std::fabs(p.z);
      float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
      if (d + r < 0) return false;
    }
    return true;
  }
};

}  // namespace engine
