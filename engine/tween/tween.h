// Vaulter engine — tweens: values that move to a target over time, with easing, loops and sequences.
//
// The panels' show and hide animations, the button press effects, the prize wheel and every other small motion of
// the front end are tweens. A tween drives any value through a getter and a setter:
//
//   Tween::To([&] { return group.alpha; }, [&](float a) { group.alpha = a; }, 1.0f, 0.3f).SetUpdate(true);
//   DOLocalMoveY(form, -1100.0f, 0.5f).SetEase(Ease::OutQuint).SetUpdate(true);
//   Sequence s = Sequence::Create();
//   s.Append(DOScale(form, 1.5f, 0.1f)).Append(DOScale(form, 0.8f, 0.12f)).Append(DOScale(form, 1.0f, 0.1f));
//
// Rules every caller can rely on:
// - A tween starts from the value its getter returns when it starts (after its delay; inside a sequence, when the
//   sequence reaches the step), never from the value at creation.
// - Tweens are updated by the TweenManager after Update, routines and delayed calls (frame step 5). A tween created
//   outside that pass gets its first update in the next pass; one created inside it (from a tween callback) waits
//   for the pass after.
// - Game time by default (scaled: frozen while the time scale is 0); SetUpdate(true) runs on real time.
// - A tween with a target (every DO… shortcut has one; Tween::To gets one with SetTarget) stops silently, without
//   calling its setter or any callback, once the target object has been destroyed. A sequence without an explicit
//   target takes the target of the first step that has one. The shortcuts' target is the transform or component
//   they animate: Tween::Kill(transform) finds them, Tween::Kill(gameObject) does not.
// - On completion a tween calls OnComplete and is killed (OnKill), unless SetAutoKill(false).
// - Handles are light values with a generation: a handle to a killed tween reads IsActive() == false and every call
//   on it does nothing. Keep handles, never pointers.
//
// Sections: enums · Tween (handle, creation, settings, control, queries) · Sequence · shortcuts (DOScale…)
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Sequence;
class TweenManager;

/// What happens when a looping tween starts its next loop.
enum class LoopType : uint8_t {
  Restart,  // jump back to the start value
  Yoyo,     // play backwards to the start value, then forwards again
};

/// How a rotation tween interprets its end value (Euler degrees).
enum class RotateMode : uint8_t {
  Fast,           // to the end angles by the shortest way on each axis (never more than 180° per axis)
  FastBeyond360,  // to the end angles literally: 0 → 720 turns twice
  WorldAxisAdd,   // by the angles, added about the world (parent for local rotations) axes
  LocalAxisAdd,   // by the angles, added about the object's own axes
};

// ---- Tween: handle to a running tweener or sequence ---------------------------------------------------------------
class Tween {
 public:
  Tween() = default;

  // ---- creation (the tween starts playing at the next tween update) ----
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  /// An angle in degrees, by the shortest way round (350 → 10 moves +20).
  static Tween ToAngle(std::function<float()> getter, std::function<void(float)> setter, float endDegrees,
                       float duration);
  /// A value of its own from `from` to `to`, handed to `onValue` every update (counters, custom effects).
  static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
  /// Calls `callback` after `delay` seconds (game time unless SetUpdate(true)).
  static Tween DelayedCall(float delay, std::function<void()> callback);

  // ---- every tween at once ----
  /// Kills every tween (or sequence) whose target is `target`; with `complete`, each jumps to its end first and
  /// calls OnComplete. Steps inside sequences are not looked at. Returns how many were killed.
  static int Kill(const Object& target, bool complete = false);
  static int KillAll(bool complete = false);
  /// True while a live tween or sequence has `target` as its target.
  static bool IsTweening(const Object& target);
  /// Live top-level tweens and sequences (not counting sequence steps); tests and the benchmark read it.
  static int ActiveCount();

  // ---- settings (chainable; timing settings only before the tween has started) ----
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// `loops` = number of plays, -1 for endless. Endless steps inside a sequence make the sequence endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// true: real time, whatever the time scale; false (default): game time. Steps of a sequence follow the sequence.
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetAutoKill(bool autoKill);
  /// Binds the tween to an object: it stops silently once the object is destroyed, and Tween::Kill(target) finds it.
  Tween& SetTarget(const Object& target);
  /// The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  /// Called once when the tween starts (after its delay).
  Tween& OnStart(std::function<void()> fn);
  /// Called after every update that moved the tween (the value is already set).
  Tween& OnUpdate(std::function<void()> fn);
  /// Called at the end of every loop.
  Tween& OnStepComplete(std::function<void()> fn);
  /// Called when the last loop ends (never for endless tweens).
  Tween& OnComplete(std::function<void()> fn);
  /// Called when the tween is killed: after completion, by Kill, KillAll or Kill(target). Not when its target died.
  Tween& OnKill(std::function<void()> fn);

  // ---- control (top-level tweens only; steps of a sequence move with their sequence) ----
  /// Stops the tween for good; with `complete`, it first jumps to its end value and calls OnComplete.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  void TogglePause();
  /// Back to the start values (and the delay) and plays again; the start values read at the first start are kept.
  void Restart();
  /// Jumps to the end, calls OnComplete, and is killed unless auto-kill is off. Endless tweens ignore it.
  void Complete();

  // ---- queries ----
  /// Not killed (a completed tween with auto-kill off is still active).
  bool IsActive() const;
  /// Active, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  /// Length of one loop (includeLoops = false) or of all loops, without the delay; infinity when endless.
  float Duration(bool includeLoops = true) const;
  /// Time played, without the delay.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return slot_ == o.slot_ && serial_ == o.serial_; }

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
  uint32_t slot_ = 0;
  uint32_t serial_ = 0;
};

// ---- Sequence: tweens, intervals and callbacks on one time line ---------------------------------------------------
/// Steps are placed when they are added, at the time line's current end (Append), at the start of the step added
/// last (Join) or at a given time (Insert). Each step starts from its value at the moment the sequence reaches it.
/// A sequence can be built only before its first update; a tween added to it stops being a tween of its own.
class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(Tween t);
  Sequence& Join(Tween t);
  Sequence& Insert(float atTime, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

  // The settings of Tween, chainable on the sequence. The ease applies to the sequence's own time line.
  Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetUpdate(bool unscaledTime) { Tween::SetUpdate(unscaledTime); return *this; }
  Sequence& SetAutoKill(bool a) { Tween::SetAutoKill(a); return *this; }
  Sequence& SetTarget(const Object& t) { Tween::SetTarget(t); return *this; }
  Sequence& OnStart(std::function<void()> f) { Tween::OnStart(std::move(f)); return *this; }
  Sequence& OnUpdate(std::function<void()> f) { Tween::OnUpdate(std::move(f)); return *this; }
  Sequence& OnStepComplete(std::function<void()> f) { Tween::OnStepComplete(std::move(f)); return *this; }
  Sequence& OnComplete(std::function<void()> f) { Tween::OnComplete(std::move(f)); return *this; }
  Sequence& OnKill(std::function<void()> f) { Tween::OnKill(std::move(f)); return *this; }

 private:
  friend class TweenManager;
  Sequence(uint32_t slot, uint32_t serial) : Tween(slot, serial) {}
};

// ---- Shortcuts: tweens on transforms and on anything with an alpha or a colour ------------------------------------
// Each is bound to its target (SetTarget) and returns the tween for chaining.
Tween DOMove(Transform& t, Vector3 endValue, float duration);
Tween DOMoveX(Transform& t, float endValue, float duration);
Tween DOMoveY(Transform& t, float endValue, float duration);
Tween DOMoveZ(Transform& t, float endValue, float duration);
Tween DOLocalMove(Transform& t, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform& t, float endValue, float duration);
Tween DOLocalMoveY(Transform& t, float endValue, float duration);
Tween DOLocalMoveZ(Transform& t, float endValue, float duration);
/// Local scale; the float form scales uniformly.
Tween DOScale(Transform& t, Vector3 endValue, float duration);
Tween DOScale(Transform& t, float endValue, float duration);
Tween DOScaleX(Transform& t, float endValue, float duration);
Tween DOScaleY(Transform& t, float endValue, float duration);
Tween DOScaleZ(Transform& t, float endValue, float duration);
/// World rotation to (or by, in the Add modes) Euler angles in degrees.
Tween DORotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Rect layout: anchored position and size delta.
Tween DOAnchorPos(RectTransform& t, Vector2 endValue, float duration);
Tween DOAnchorPosX(RectTransform& t, float endValue, float duration);
Tween DOAnchorPosY(RectTransform& t, float endValue, float duration);
Tween DOSizeDelta(RectTransform& t, Vector2 endValue, float duration);

namespace tween_detail {
// A fade works on any component with an alpha (a float field `alpha` or `alpha()`/`alpha(float)`) or a colour
// (a Color field `color` or `color()`/`color(Color)`), so the UI's group-alpha, images and texts all fade alike.
template <class C> concept AlphaMethods = requires(C& c) { { c.alpha() } -> std::convertible_to<float>; c.alpha(1.0f); };
template <class C> concept AlphaField = requires(C& c) { c.alpha = 1.0f; { c.alpha } -> std::convertible_to<float>; };
template <class C> concept ColorMethods = requires(C& c) { { c.color() } -> std::convertible_to<Color>; c.color(Color{}); };
template <class C> concept ColorField = requires(C& c) { c.color = Color{}; { c.color } -> std::convertible_to<Color>; };
template <class C> concept Fadeable = AlphaMethods<C> || AlphaField<C> || ColorMethods<C> || ColorField<C>;
template <class C> concept Colorable = ColorMethods<C> || ColorField<C>;

template <class C> Color GetColor(C& c) {
  if constexpr (ColorMethods<C>) return c.color();
  else return c.color;
}
template <class C> void PutColor(C& c, Color v) {
  if constexpr (ColorMethods<C>) c.color(v);
  else c.color = v;
}
template <class C> float GetAlpha(C& c) {
  if constexpr (AlphaMethods<C>) return c.alpha();
  else if constexpr (AlphaField<C>) return c.alpha;
  else return GetColor(c).a;
}
template <class C> void PutAlpha(C& c, float a) {
  if constexpr (AlphaMethods<C>) c.alpha(a);
  else if constexpr (AlphaField<C>) c.alpha = a;
  else {
    Color col = GetColor(c);
    col.a = a;
    PutColor(c, col);
  }
}
}  // namespace tween_detail

/// Fades the target's alpha (see tween_detail::Fadeable for what counts as an alpha).
template <class C>
  requires std::derived_from<C, Object> && tween_detail::Fadeable<C>
Tween DOFade(C& target, float endAlpha, float duration) {
  Ref<C> ref(&target);
  Tween t = Tween::To([ref] { C* c = ref.get(); return c ? tween_detail::GetAlpha(*c) : 0.0f; },
                      [ref](float a) { if (C* c = ref.get()) tween_detail::PutAlpha(*c, a); }, endAlpha, duration);
  t.SetTarget(target);
  return t;
}

/// Moves the target's colour (all four channels).
template <class C>
  requires std::derived_from<C, Object> && tween_detail::Colorable<C>
Tween DOColor(C& target, Color endValue, float duration) {
  Ref<C> ref(&target);
  Tween t = Tween::To([ref] { C* c = ref.get(); return c ? tween_detail::GetColor(*c) : Color{}; },
                      [ref](Color v) { if (C* c = ref.get()) tween_detail::PutColor(*c, v); }, endValue, duration);
  t.SetTarget(target);
  return t;
}

/// Fades an alpha reached through a getter and a setter, bound to `target` (a component without an alpha member).
Tween DOFade(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
             float duration);

}  // namespace engine
