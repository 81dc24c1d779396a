/*
 * Scrolls by changing the content's anchoredPosition, comparing content and view bounds in the
 * content's parent space. Drag and wheel handlers place the content directly; LateUpdate runs
 * spring-back and inertia while no drag is active, samples velocity during one, and raises
 * onValueChanged when the normalized position has changed. CalculateOffset is the limit check they
 * share. OnDrag does nothing until OnBeginDrag has recorded its start points.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

REFLECT(ScrollRect, content, viewport, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
        scrollSensitivity, onValueChanged);

namespace {
// Damps an overshoot, keeping its sign; the result approaches viewSize as the overshoot grows.
// With viewSize 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5, and 1000 gives
// about 84.6.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject().rectTransform();
}

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content.get();
  if (!c) return {};
  Vector3 p = c->localPosition();
  Vector3 s = c->localScale();
  Rect r = c->rect();
  Rect b(p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y);
  // Content smaller than the view counts as filling it, placed by its pivot (a list pinned to the top stays there).
  Rect v = viewBounds();
  // Content 60 wide in a view 100 wide has 40 extra: pivot.x 0.5 puts 20 on each side, pivot.x 0
  // puts all 40 on the right.
  if (b.width < v.width) {
    float extra = v.width - b.width;
    b.x -= extra * c->pivot.x;
    b.width = v.width;
  }
  if (b.height < v.height) {
    float extra = v.height - b.height;
    b.y -= extra * c->pivot.y;
    b.height = v.height;
  }
  return b;
}

Rect ScrollRect::viewBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  // For a direct child, the view's own rectangle is already in the content's parent space.
  if (c->parent() == v) return v->rect();
  if (!c->parent()) return v->rect();
  // Bring the view's corners into the content's parent space.
  Affine2 parentInv;
  if (!LocalToScreen(*c->parent()).Invert(&parentInv)) return {};
  Affine2 m = parentInv * LocalToScreen(*v);
  Rect r = v->rect();
  // Two opposite corners are enough as long as the view is not rotated relative to the content's
  // parent. The minimum and absolute value keep the size positive if an axis is flipped.
  Vector2 a = m.Apply({r.xMin(), r.yMin()}), b = m.Apply({r.xMax(), r.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect cb = contentBounds(), vb = viewBounds();
  // contentBounds is never smaller than the view, so this is the case with nothing to scroll; it
  // also avoids dividing by zero.
  if (cb.height <= vb.height + 1e-4f) return vb.yMin() > cb.yMin() + 1e-4f ? 1.0f : 0.0f;
  // Content 300 high in a view from 0 to 100, tops aligned, has its bottom at -200: (0 + 200) /
  // (300 - 100) = 1.
  return (vb.yMin() - cb.yMin()) / (cb.height - vb.height);
}

void ScrollRect::verticalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect cb = contentBounds(), vb = viewBounds();
  float hidden = cb.height - vb.height;
  // With 200 units hidden, v = 0.25 puts the content's bottom 50 below the view's bottom.
  float desiredMin = vb.yMin() - Mathf::Clamp01(v) * hidden;
  c->anchoredPosition.y += desiredMin - cb.yMin();
  // Leftover inertia would carry the content away from the position just set.
  velocity_.y = 0;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect cb = contentBounds(), vb = viewBounds();
  if (cb.width <= vb.width + 1e-4f) return vb.xMin() > cb.xMin() + 1e-4f ? 1.0f : 0.0f;
  return (vb.xMin() - cb.xMin()) / (cb.width - vb.width);
}

void ScrollRect::horizontalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect cb = contentBounds(), vb = viewBounds();
  float hidden = cb.width - vb.width;
  float desiredMin = vb.xMin() - Mathf::Clamp01(v) * hidden;
  c->anchoredPosition.x += desiredMin - cb.xMin();
  velocity_.x = 0;
}

// Returns the correction to add after moving by delta, so its sign is opposite to the overshoot. A
// left edge ending at 15 with the view's left at 0 gives -15. Content is at least as large as the
// view, so one edge per axis is enough to correct. An axis that is switched off gives 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect cb = contentBounds(), vb = viewBounds();
  float minX = cb.xMin() + delta.x, maxX = cb.xMax() + delta.x;
  float minY = cb.yMin() + delta.y, maxY = cb.yMax() + delta.y;
  if (horizontal) {
    if (minX > vb.xMin()) offset.x = vb.xMin() - minX;
    else if (maxX < vb.xMax()) offset.x = vb.xMax() - maxX;
  }
  if (vertical) {
    if (maxY < vb.yMax()) offset.y = vb.yMax() - maxY;
    else if (minY > vb.yMin()) offset.y = vb.yMin() - minY;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  c->anchoredPosition = p;
}

bool ScrollRect::ScreenToContentParent(Vector2 screen, Vector2* out) const {
  RectTransform* c = content.get();
  if (!c || !c->parent()) return false;
  Affine2 inv;
  if (!LocalToScreen(*c->parent()).Invert(&inv)) return false;
  *out = inv.Apply(screen);
  return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content || !isActiveAndEnabled()) return;
  // From where the press began, so the content stays under the finger instead of losing the drag threshold.
  if (!ScreenToContentParent(e.pressPosition, &pointerStart_)) return;
  // OnDrag works from this fixed start rather than adding up deltas, so damping and limits do not
  // build up into drift.
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vector2 local;
  if (!ScreenToContentParent(e.position, &local)) return;
  Vector2 position = contentStart_ + (local - pointerStart_);
  // The bounds reflect where the content is now, so the check needs the move relative to that, not
  // to the drag's start.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Past the end the content follows the finger less and less, like a rubber band.
    Rect vb = viewBounds();
    // The position already sits at the limit, and offset points back inside, so subtracting the
    // damped value moves it out again. Dragged 100 past the end of a 100 wide view, offset is -100
    // and the content rests about 35.5 past.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content || !isActiveAndEnabled()) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel away from the player shows what is above
  if (vertical && !horizontal) {
    // With one scrolling axis, the stronger wheel component drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
  // The wheel never overshoots: a bounce per notch feels broken with a mouse.
  if (movementType != MovementType::Unrestricted) position += CalculateOffset(position - content->anchoredPosition);
  velocity_ = {};
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  // A zero time step would divide by zero in the velocity sample below.
  if (dt <= 0) return;
  Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& pos = axis == 0 ? position.x : position.y;
      float& vel = axis == 0 ? velocity_.x : velocity_.y;
      float off = axis == 0 ? offset.x : offset.y;
      if (movementType == MovementType::Elastic && off != 0) {
        float speed = vel;
        // The target, pos + off, is the nearest in-range position; the current velocity feeds the
        // spring, so a fling past the end flows into it.
        pos = Mathf::SmoothDamp(pos, pos + off, speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        vel = speed;
      } else if (inertia) {
        // decelerationRate is the share of velocity kept per second, whatever the frame rate: at
        // 0.135, a speed of 1000 drops to 135 after one second.
        vel *= std::pow(decelerationRate, dt);
        // Decay alone would creep on for a long time, so speeds below one unit per second count as
        // stopped.
        if (std::fabs(vel) < 1) vel = 0;
        pos += vel * dt;
      } else {
        vel = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia) {
    Vector2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
    // Blends in part of each frame's speed, 20% at dt = 0.02, so one jerky frame does not decide
    // the release velocity.
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
  }
  // Kept up to date outside drags too, so a drag's first sample does not span older movement.
  prevPosition_ = c->anchoredPosition;
  Vector2 normalized{horizontalNormalizedPosition(), verticalNormalizedPosition()};
  if (normalized != lastEmitted_) {
    lastEmitted_ = normalized;
    onValueChanged.Invoke(normalized);
  }
}

void ScrollRect::OnDisable() {
  // Later OnDrag calls are ignored until a new OnBeginDrag.
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine::ui
