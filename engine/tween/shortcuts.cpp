// The DO… shortcuts: tweens on transforms, bound to them so that they stop when the object is destroyed.
// Positions and scales have a node type of their own; rect layout goes through a getter and a setter.
#include <memory>

#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_node.h"

namespace engine {

namespace {
using tween_detail::TransformTweener;

// Builds the node for moves and scales. An axis of -1 animates the whole vector; 0, 1 or 2 picks
// x, y or z, and the goal then sits in end.x whichever axis it is. The node is filled in before
// Adopt, which takes ownership of it.
Tween Moving(Transform& t, TransformTweener::Prop prop, int axis, Vector3 end, float duration) {
  auto node = std::make_unique<TransformTweener>();
  node->transform = Ref<Transform>(&t);
  node->prop = prop;
  node->axis = static_cast<int8_t>(axis);
  node->end = end;
  // Negative durations become 0.
  node->duration = duration > 0 ? duration : 0;
  Tween tw = TweenManager::Current().Adopt(std::move(node));
  // Ties the tween to the transform's life; without it the tween would not be linked to the object
  // it moves.
  tw.SetTarget(t);
  return tw;
}

// The getter and setter hold a Ref, so even a call that slipped past the target check could not reach a dead object.
template <class T, class Get, class Set>
Tween BoundRect(RectTransform& t, Get get, Set set, T end, float duration) {
  // The lambdas copy this Ref and the accessors, so nothing in them refers to this function's
  // locals after it returns. With the object gone, the getter yields a default T and the setter
  // does nothing.
  Ref<RectTransform> ref(&t);
  Tween tw = Tween::To(std::function<T()>([ref, get] { RectTransform* p = ref.get(); return p ? get(*p) : T{}; }),
                       std::function<void(T)>([ref, set](T v) { if (RectTransform* p = ref.get()) set(*p, v); }),
                       end, duration);
  tw.SetTarget(t);
  return tw;
}

// Follows the same steps as Moving with a node for rotations. The angles and the mode are handed
// over unchanged; working out the path between the rotations is left to the node.
Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode, bool local) {
  auto node = std::make_unique<tween_detail::RotateTweener>();
  node->transform = Ref<Transform>(&t);
  node->local = local;
  node->mode = mode;
  node->endEuler = endEuler;
  node->duration = duration > 0 ? duration : 0;
  Tween tw = TweenManager::Current().Adopt(std::move(node));
  tw.SetTarget(t);
  return tw;
}
}  // namespace

Tween DOMove(Transform& t, Vector3 end, float d) { return Moving(t, TransformTweener::Prop::Position, -1, end, d); }
Tween DOMoveX(Transform& t, float end, float d) { return Moving(t, TransformTweener::Prop::Position, 0, {end, 0, 0}, d); }
// The goal stands in the first component although the axis is y; {0, end, 0} would be wrong here,
// since single-axis tweens take their goal from there.
Tween DOMoveY(Transform& t, float end, float d) { return Moving(t, TransformTweener::Prop::Position, 1, {end, 0, 0}, d); }
Tween DOMoveZ(Transform& t, float end, float d) { return Moving(t, TransformTweener::Prop::Position, 2, {end, 0, 0}, d); }
Tween DOLocalMove(Transform& t, Vector3 end, float d) {
  return Moving(t, TransformTweener::Prop::LocalPosition, -1, end, d);
}
Tween DOLocalMoveX(Transform& t, float end, float d) {
  return Moving(t, TransformTweener::Prop::LocalPosition, 0, {end, 0, 0}, d);
}
Tween DOLocalMoveY(Transform& t, float end, float d) {
  return Moving(t, TransformTweener::Prop::LocalPosition, 1, {end, 0, 0}, d);
}
Tween DOLocalMoveZ(Transform& t, float end, float d) {
  return Moving(t, TransformTweener::Prop::LocalPosition, 2, {end, 0, 0}, d);
}
Tween DOScale(Transform& t, Vector3 end, float d) { return Moving(t, TransformTweener::Prop::Scale, -1, end, d); }
// Uniform scale, passed on as a vector: 2 becomes {2, 2, 2}.
Tween DOScale(Transform& t, float end, float d) { return DOScale(t, Vector3{end, end, end}, d); }
Tween DOScaleX(Transform& t, float end, float d) { return Moving(t, TransformTweener::Prop::Scale, 0, {end, 0, 0}, d); }
Tween DOScaleY(Transform& t, float end, float d) { return Moving(t, TransformTweener::Prop::Scale, 1, {end, 0, 0}, d); }
Tween DOScaleZ(Transform& t, float end, float d) { return Moving(t, TransformTweener::Prop::Scale, 2, {end, 0, 0}, d); }

// The last argument is what separates this from DOLocalRotate: false here, true there.
Tween DORotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) { return Rotate(t, endEuler, d, mode, false); }
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
  return Rotate(t, endEuler, d, mode, true);
}

// Writes both components at each step, so it would overwrite a DOAnchorPosX or DOAnchorPosY
// running on the same rect.
Tween DOAnchorPos(RectTransform& t, Vector2 end, float d) {
  return BoundRect<Vector2>(t, [](RectTransform& x) { return x.anchoredPosition; },
                            [](RectTransform& x, Vector2 v) { x.anchoredPosition = v; }, end, d);
}
// Reads and writes x alone, which lets it run beside DOAnchorPosY on the same rect with a
// different duration or easing.
Tween DOAnchorPosX(RectTransform& t, float end, float d) {
  return BoundRect<float>(t, [](RectTransform& x) { return x.anchoredPosition.x; },
                          [](RectTransform& x, float v) { x.anchoredPosition.x = v; }, end, d);
}
Tween DOAnchorPosY(RectTransform& t, float end, float d) {
  return BoundRect<float>(t, [](RectTransform& x) { return x.anchoredPosition.y; },
                          [](RectTransform& x, float v) { x.anchoredPosition.y = v; }, end, d);
}
Tween DOSizeDelta(RectTransform& t, Vector2 end, float d) {
  return BoundRect<Vector2>(t, [](RectTransform& x) { return x.sizeDelta; },
                            [](RectTransform& x, Vector2 v) { x.sizeDelta = v; }, end, d);
}

// For values without a shortcut of their own: the caller supplies the access to the alpha. Unlike
// in BoundRect, the two functions are not wrapped in a Ref check, so what they capture has to live
// as long as `target`, whose life the tween is tied to.
Tween DOFade(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
             float duration) {
  Tween t = Tween::To(std::move(getter), std::move(setter), endAlpha, duration);
  t.SetTarget(target);
  return t;
}

}  // namespace engine
