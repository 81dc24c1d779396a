/*
 * Turns an image's settings into triangles and tests pointer hits against its alpha. PopulateMesh
 * takes the placement from drawRect, narrows it for a circle, emits the optional shadow and then
 * picks the filled, shaped, sliced or plain path. IsRaycastLocationValid converts the screen point
 * to local space and asks AlphaAt, which starts from drawRect again and maps the point back to the
 * texture. Placement, circle box and nine-slice mapping are thus worked out in both paths and have
 * to change together.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/ui/rounded_box.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

REFLECT_DERIVED(Image, Graphic, sprite, imageType, fillMethod, fillOrigin, fillAmount, fillClockwise, fillCenter,
                preserveAspect, border, pixelsPerUnitMultiplier, alphaHitTestMinimumThreshold, shape, cornerRadius, shadow, shadowOffset,
                shadowColor, shadowSoftness);

namespace {
const Rect kFullUV(0, 0, 1, 1);

/// Where the ray from the centre at `angle` (radians) leaves the rectangle.
Vector2 BoundaryPoint(const Rect& r, float angle) {
  Vector2 c = r.center();
  float dx = std::cos(angle), dy = std::sin(angle);
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // tx and ty are the distances along the ray to the vertical and horizontal sides; the nearer one
  // is the exit. In a 200 × 100 rectangle at angle 0, tx is 100 and ty the huge fallback that
  // avoids dividing by zero, so the point lies 100 right of the centre.
  float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

// Divides by the size, so r must not be empty; PopulateMesh returns early for such rectangles.
Vector2 UVOf(const Rect& r, Vector2 p) { return {(p.x - r.x) / r.width, (p.y - r.y) / r.height}; }
}  // namespace

Vector4 Image::activeBorder() const {
  // One positive side replaces the sprite's whole border: (24, 0, 0, 0) gives no right border even
  // if the sprite has one.
  if (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0) return border;
  return sprite ? sprite->border : Vector4{};
}

Rect Image::drawRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  // Sliced images fill the whole rectangle, and the two height checks keep the divisions below
  // from dividing by zero.
  if (!preserveAspect || !sprite || imageType == ImageType::Sliced || sprite->textureHeight() == 0 || r.height <= 0)
    return r;
  float spriteAspect = static_cast<float>(sprite->textureWidth()) / static_cast<float>(sprite->textureHeight());
  float rectAspect = r.width / r.height;
  // Fit inside the rectangle, placed by the pivot (a left pivot keeps the picture on the left).
  if (spriteAspect > rectAspect) {
    // A 200 × 100 sprite in a 100 × 100 rectangle gets h = 50; a pivot.y of 0.5 then leaves 25
    // free below and above.
    float h = r.width / spriteAspect;
    return {r.x, r.y + (r.height - h) * rt->pivot.y, r.width, h};
  }
  float w = r.height * spriteAspect;
  return {r.x + (r.width - w) * rt->pivot.x, r.y, w, r.height};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // With both anchors at one point, sizeDelta is the full size of the rectangle.
  rt->anchorMax = rt->anchorMin;
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
  rt->sizeDelta = {sprite->textureWidth() / ppu, sprite->textureHeight() / ppu};
}

// ---- Drawing --------------------------------------------------------------------------------------------------------
void Image::PopulateMesh(UIMeshContext& ctx) {
  Rect r = drawRect();
  if (r.width <= 0 || r.height <= 0) return;
  Color c = drawColor();
  // A fully transparent image emits nothing, not even its shadow.
  if (c.a <= 0) return;

  // A circle is the largest one that fits, centred.
  Rect box = r;
  float radius = 0;
  if (shape == ImageShape::Circle) {
    float side = std::min(r.width, r.height);
    box = {r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
    radius = side * 0.5f;
  } else if (shape == ImageShape::Rounded) {
    radius = cornerRadius;
  }

  // The shadow goes in before the picture so that the picture covers it, and it uses no sprite.
  if (shadow && shadowColor.a > 0) {
    ctx.Use(nullptr);
    Color sc = shadowColor;
    // The shadow fades with the image: an alpha of 0.35 becomes 0.175 when the image is at half
    // alpha.
    sc.a *= c.a;
    Rect sr(box.x + shadowOffset.x, box.y + shadowOffset.y, box.width, box.height);
    ctx.RoundedBox(sr, radius, std::max(shadowSoftness, 0.0f), kFullUV, sc, /*interiorFirst=*/true);
  }

  ctx.Use(sprite.get());
  // The order settles combinations: Filled comes first because AddFilled passes the shape on
  // itself, and a rounded or circle shape goes before Sliced.
  if (imageType == ImageType::Filled) {
    AddFilled(ctx, box, c);
  } else if (shape != ImageShape::Rect) {
    ctx.RoundedBox(box, radius, 0, kFullUV, c);
  } else if (imageType == ImageType::Sliced && sprite) {
    // AddSliced reads the sprite unchecked, so a Sliced image without one goes on to the plain
    // rectangle.
    AddSliced(ctx, r, c);
  } else {
    ctx.Rectangle(r, kFullUV, c);
  }
}

void Image::AddSliced(UIMeshContext& ctx, const Rect& r, Color c) {
  Vector4 b = activeBorder();
  // Converts border pixels to units: 24 pixels with pixelsPerUnit 1 and a multiplier of 2 become
  // 12 units.
  float ppu = (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f) *
              (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
  float sw = static_cast<float>(std::max(sprite->textureWidth(), 1));
  float sh = static_cast<float>(std::max(sprite->textureHeight(), 1));
  float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
  // A rectangle smaller than its borders shrinks them in proportion, so the corners never overlap.
  if (left + right > r.width && left + right > 0) {
    // Borders of 30 and 10 in a width of 20 give k = 0.5, hence 15 and 5. The texture coordinates
    // below still use the full border, so corners are squeezed, not cut.
    float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  // Four cuts per axis, in units here and as texture fractions below. A width of 100 with 12-unit
  // borders gives 0, 12, 88, 100 from the left edge; 24 pixels of a 96-pixel texture give 0, 0.25,
  // 0.75, 1.
  float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  float us[4] = {0, b.x / sw, 1 - b.z / sw, 1};
  float vs[4] = {0, b.y / sh, 1 - b.w / sh, 1};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      float w = xs[ix + 1] - xs[ix], h = ys[iy + 1] - ys[iy];
      // A side without a border yields empty cells, as does a middle used up by shrunk borders.
      if (w <= 0 || h <= 0) continue;
      ctx.Rectangle({xs[ix], ys[iy], w, h}, {us[ix], vs[iy], us[ix + 1] - us[ix], vs[iy + 1] - vs[iy]}, c);
    }
}

void Image::AddFilled(UIMeshContext& ctx, const Rect& r, Color c) {
  float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0) return;
  // Null for a plain rectangle. Otherwise it is the full box, not the filled part, so the shape's
  // outline stays put as the amount changes.
  const Rect* shapeBox = shape == ImageShape::Rect ? nullptr : &r;
  float radius = shape == ImageShape::Circle ? std::min(r.width, r.height) * 0.5f : cornerRadius;

  auto emitRect = [&](const Rect& part) {
    // Coordinates are taken relative to the full rectangle, so a partial fill reveals the picture
    // instead of squeezing it: 0.6 from the left shows u from 0 to 0.6.
    Vector2 uv0 = UVOf(r, {part.xMin(), part.yMin()}), uv1 = UVOf(r, {part.xMax(), part.yMax()});
    Vector2 pts[4] = {{part.xMin(), part.yMin()}, {part.xMin(), part.yMax()}, {part.xMax(), part.yMax()},
                      {part.xMax(), part.yMin()}};
    Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    ctx.Polygon(pts, uvs, 4, c, shapeBox, radius);
  };

  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * amount;
    emitRect(fillOrigin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height));
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * amount;
    emitRect(fillOrigin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h));
    return;
  }
  // A full turn needs no fan, whose first and last boundary points would coincide.
  if (amount >= 1) {
    emitRect(r);
    return;
  }
  // Radial360: a fan from the centre, sweeping from the origin side (bottom, right, top, left).
  static constexpr float kStart[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
  // Origin 2 starts at the top, π/2. Clockwise with an amount of 0.25 it sweeps π/2 and ends at
  // angle 0, covering the upper right quarter.
  float start = kStart[std::clamp(fillOrigin, 0, 3)];
  float dir = fillClockwise ? -1.0f : 1.0f;  // y is up: clockwise turns towards smaller angles
  float sweep = amount * 2 * Mathf::PI;
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Each corner inside the sweep must become a point of the fan, or a straight edge between its
  // neighbours would cut it off.
  float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};

  std::vector<float> steps{0.0f};  // offsets along the sweep
  for (float ca : corners) {
    // Offset of this corner from the start, measured in the sweep's direction, in [0, 2π).
    float off = std::fmod((ca - start) * dir, 2 * Mathf::PI);
    // fmod keeps the sign of its first operand. Clockwise from the top of a square, the upper
    // right corner gives π/4, while the upper left gives −π/4 and becomes 7π/4.
    if (off < 0) off += 2 * Mathf::PI;
    // Corners at either end of the sweep are dropped, as those points are already in the list.
    if (off > 1e-5f && off < sweep - 1e-5f) steps.push_back(off);
  }
  steps.push_back(sweep);
  // Corners were added in table order; the fan needs them in sweep order.
  std::sort(steps.begin(), steps.end());

  // The centre comes first. A quarter of a square from the top gives four points: centre, top
  // middle, upper right corner, right middle.
  std::vector<Vector2> pts{r.center()};
  for (float off : steps) pts.push_back(BoundaryPoint(r, start + dir * off));
  std::vector<Vector2> uvs;
  for (Vector2 p : pts) uvs.push_back(UVOf(r, p));
  ctx.Polygon(pts.data(), uvs.data(), static_cast<int>(pts.size()), c, shapeBox, radius);
}

// ---- Hit test -------------------------------------------------------------------------------------------------------
float Image::AlphaAt(Vector2 local) const {
  Rect r = drawRect();
  // −1 fails every threshold that gets here, since IsRaycastLocationValid accepts thresholds of
  // zero or less beforehand.
  if (!r.Contains(local)) return -1;
  float coverage = 1;
  if (shape != ImageShape::Rect) {
    Rect box = r;
    float radius = cornerRadius;
    if (shape == ImageShape::Circle) {
      float side = std::min(r.width, r.height);
      box = {r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
      radius = side * 0.5f;
    }
    // cornerRadius may exceed half the shorter side, so it is limited here before the distance is
    // taken.
    radius = Mathf::Clamp(radius, 0.0f, std::min(box.width, box.height) * 0.5f);
    Vector2 c = box.center();
    // Coverage is all or nothing; a point exactly on the edge counts as inside.
    coverage = RoundedBoxDistance({local.x - c.x, local.y - c.y}, box.width * 0.5f, box.height * 0.5f, radius) <= 0 ? 1.0f : 0.0f;
  }
  if (!sprite) return coverage;
  float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
  if (imageType == ImageType::Sliced) {
    // Undo the nine-slice stretch: borders map 1:1, the middle stretches.
    Vector4 b = activeBorder();
    float ppu = (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f) *
                (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
    float sw = static_cast<float>(std::max(sprite->textureWidth(), 1));
    float sh = static_cast<float>(std::max(sprite->textureHeight(), 1));
    // Maps one axis back to a texture fraction. With a length of 100, 24-pixel borders at ppu 2
    // and a 96-pixel texture, x = 6 gives 0.125, x = 50 gives 0.5 and x = 94 gives 0.875.
    auto axis = [ppu](float p, float lo, float hi, float bLoPx, float bHiPx, float texSize) {
      float x = p - lo, len = hi - lo, bLo = bLoPx / ppu, bHi = bHiPx / ppu;
      if (x < bLo) return x * ppu / texSize;
      if (x > len - bHi) return (texSize - (len - x) * ppu) / texSize;
      float mid = len - bLo - bHi;
      float t = mid > 0 ? (x - bLo) / mid : 0.5f;
      return (bLoPx + t * (texSize - bLoPx - bHiPx)) / texSize;
    };
    u = axis(local.x, r.xMin(), r.xMax(), b.x, b.z, sw);
    v = axis(local.y, r.yMin(), r.yMax(), b.y, b.w, sh);
  }
  return coverage * sprite->GetPixelBilinear(u, v).a;
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint) {
  // The default threshold of 0 ends here, so the whole rectangle takes the pointer and no pixel is
  // read.
  if (alphaHitTestMinimumThreshold <= 0) return true;
  RectTransform* rt = rectTransform();
  Vector2 local;
  if (!rt || !ScreenPointToLocalPointInRectangle(*rt, screenPoint, &local)) return false;
  return AlphaAt(local) >= alphaHitTestMinimumThreshold;
}

}  // namespace engine::ui
