// The DO… shortcuts: tweens on transforms, bound to them so that they stop when the object is destroyed.
#include <memory>

#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_node.h"

namespace engine {

namespace {
// The getter and setter hold a Ref, so even a call that slipped past the target check could not reach a dead object.
template <class T, class Get, class Set>
Tween Bound(Transform& t, Get get, Set set, T end, float duration) {
  Ref<Transform> ref(&t);
  Tween tw = Tween::To(std::function<T()>([ref, get] { Transform* p = ref.get(); return p ? get(*p) : T{}; }),
                       std::function<void(T)>([ref, set](T v) { if (Transform* p = ref.get()) set(*p, v); }), end,
                       duration);
  tw.SetTarget(t);
  return tw;
}

template <class T, class Get, class Set>
Tween BoundRect(RectTransform& t, Get get, Set set, T end, float duration) {
  Ref<RectTransform> ref(&t);
  Tween tw = Tween::To(std::function<T()>([ref, get] { RectTransform* p = ref.get(); return p ? get(*p) : T{}; }),
                       std::function<void(T)>([ref, set](T v) { if (RectTransform* p = ref.get()) set(*p, v); }),
                       end, duration);
  tw.SetTarget(t);
  return tw;
}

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

Tween DOMove(Transform& t, Vector3 end, float d) {
  return Bound<Vector3>(t, [](Transform& x) { return x.position(); }, [](Transform& x, Vector3 v) { x.position(v); },
                        end, d);
}
Tween DOMoveX(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.position().x; },
                      [](Transform& x, float v) { Vector3 p = x.position(); p.x = v; x.position(p); }, end, d);
}
Tween DOMoveY(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.position().y; },
                      [](Transform& x, float v) { Vector3 p = x.position(); p.y = v; x.position(p); }, end, d);
}
Tween DOMoveZ(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.position().z; },
                      [](Transform& x, float v) { Vector3 p = x.position(); p.z = v; x.position(p); }, end, d);
}

Tween DOLocalMove(Transform& t, Vector3 end, float d) {
  return Bound<Vector3>(t, [](Transform& x) { return x.localPosition(); },
                        [](Transform& x, Vector3 v) { x.localPosition(v); }, end, d);
}
Tween DOLocalMoveX(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.localPosition().x; },
                      [](Transform& x, float v) { Vector3 p = x.localPosition(); p.x = v; x.localPosition(p); }, end, d);
}
Tween DOLocalMoveY(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.localPosition().y; },
                      [](Transform& x, float v) { Vector3 p = x.localPosition(); p.y = v; x.localPosition(p); }, end, d);
}
Tween DOLocalMoveZ(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.localPosition().z; },
                      [](Transform& x, float v) { Vector3 p = x.localPosition(); p.z = v; x.localPosition(p); }, end, d);
}

Tween DOScale(Transform& t, Vector3 end, float d) {
  return Bound<Vector3>(t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vector3 v) { x.localScale(v); },
                        end, d);
}
Tween DOScale(Transform& t, float end, float d) { return DOScale(t, Vector3{end, end, end}, d); }
Tween DOScaleX(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.localScale().x; },
                      [](Transform& x, float v) { Vector3 s = x.localScale(); s.x = v; x.localScale(s); }, end, d);
}
Tween DOScaleY(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.localScale().y; },
                      [](Transform& x, float v) { Vector3 s = x.localScale(); s.y = v; x.localScale(s); }, end, d);
}
Tween DOScaleZ(Transform& t, float end, float d) {
  return Bound<float>(t, [](Transform& x) { return x.localScale().z; },
                      [](Transform& x, float v) { Vector3 s = x.localScale(); s.z = v; x.localScale(s); }, end, d);
}

Tween DORotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) { return Rotate(t, endEuler, d, mode, false); }
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
  return Rotate(t, endEuler, d, mode, true);
}

Tween DOAnchorPos(RectTransform& t, Vector2 end, float d) {
  return BoundRect<Vector2>(t, [](RectTransform& x) { return x.anchoredPosition; },
                            [](RectTransform& x, Vector2 v) { x.anchoredPosition = v; }, end, d);
}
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

Tween DOFade(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
             float duration) {
  Tween t = Tween::To(std::move(getter), std::move(setter), endAlpha, duration);
  t.SetTarget(target);
  return t;
}

}  // namespace engine
