// Vaulter engine — the tween nodes behind the handles (engine/tween only).
//
// Every tween and sequence is a Node with its own time line: [delay][loop 0][loop 1]… A node is moved by Goto(t),
// which applies the value for time t and fires the callbacks crossed on the way. Top-level nodes are moved by the
// manager (elapsed + dt); steps of a sequence are moved by their sequence, in start order when time goes forward and
// in reverse order when it goes back, so that the step that started last always has the last word on a shared value.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine::tween_detail {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Callbacks live apart from the node: most tweens have none, and a small node keeps the per-frame pass in cache.
struct Callbacks {
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

struct Node {
  virtual ~Node() = default;

  // Hot state first, in the first cache line: the per-frame pass reads these for every tween.
  bool killed = false;
  bool playing = true;
  bool started = false;    // the delay is over and the start values were read
  bool completed = false;  // at the end of the last loop
  bool unscaled = false;
  bool hasTarget = false;
  bool isSequence = false;
  bool isStep = false;  // a step of a sequence (parent is set)
  double elapsed = 0;   // position on the own time line, delay included
  double duration = 0;  // one loop
  double delay = 0;
  int64_t loop = 0;  // loop whose values were applied last
  int loops = 1;     // < 0: endless
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  bool autoKill = true;
  bool relative = false;
  ObjectTable::Id target{};

  // Cold.
  Node* parent = nullptr;  // the sequence this node is a step of
  std::unique_ptr<Callbacks> callbacks;
  uint32_t slot = 0;
  uint32_t serial = 0;

  Callbacks& EnsureCallbacks() {
    if (!callbacks) callbacks = std::make_unique<Callbacks>();
    return *callbacks;
  }

  bool Endless() const { return loops < 0; }
  double Total() const { return Endless() ? kInfinity : delay + duration * loops; }
  bool TargetAlive() const { return !hasTarget || ObjectTable::Get(target) != nullptr; }

  /// Moves to time `t` of the own time line (clamped), applying values; callbacks only with `fire`.
  void Goto(double t, bool fire);
  /// Back to the very start (before the delay), start values applied, as if never played; start values are kept.
  virtual void Rewind();

 protected:
  /// Reads the start values (once, when the delay is over).
  virtual void Startup() {}
  // The rare parts of Goto, kept out of line so that the common path stays short.
  [[gnu::noinline]] void Start(bool fire);
  [[gnu::noinline]] void Notify(bool loopEnded, bool justFinished);
  /// Applies position `pos` (0 … duration) of loop `loopIndex`.
  virtual void Apply(int64_t loopIndex, double pos, bool fire) = 0;
};

/// A node that moves nothing: delayed calls.
struct EmptyNode final : Node {
 protected:
  void Apply(int64_t, double, bool) override {}
};

/// Base of the value tweeners: turns (loop, position) into the eased progress handed to Set, which checks that the
/// target still lives before it writes anything.
struct Tweener : Node {
 protected:
  void Apply(int64_t loopIndex, double pos, bool fire) override;
  virtual void Set(float easedProgress) = 0;
};

inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 LerpValue(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 LerpValue(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color LerpValue(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float AddValue(float a, float b) { return a + b; }
inline Vector2 AddValue(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 AddValue(Vector3 a, Vector3 b) { return a + b; }
inline Color AddValue(Color a, Color b) { return a + b; }

template <class T>
struct ValueTweener final : Tweener {
  // The setter and the values are read every update, the getter once: the getter comes last, out of the way.
  std::function<void(T)> setter;
  T start{}, end{};
  bool angle = false;         // float only: the shortest way round
  std::function<T()> getter;  // empty: a virtual tween starting at `start`

 protected:
  void Startup() override {
    if (!TargetAlive()) return;
    if (getter) start = getter();
    if (relative) end = AddValue(start, end);
    if constexpr (std::is_same_v<T, float>)
      if (angle) end = start + Mathf::DeltaAngle(start, end);
  }
  void Set(float e) override {
    if (setter && TargetAlive()) setter(LerpValue(start, end, e));
  }
};

/// Position or scale of a transform, whole or one axis: the shortcuts' common case, without a getter or setter.
struct TransformTweener final : Tweener {
  enum class Prop : uint8_t { Position, LocalPosition, Scale };
  Ref<Transform> transform;
  Prop prop = Prop::LocalPosition;
  int8_t axis = -1;  // -1: all three; 0, 1, 2: x, y or z alone (in start.x / end.x)
  Vector3 start, end;

 protected:
  void Startup() override;
  void Set(float e) override;
};

/// Rotations of a transform, world or local.
struct RotateTweener final : Tweener {
  Ref<Transform> transform;
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  Vector3 endEuler;
  Vector3 startEuler, changeEuler;
  Quaternion startRotation;

 protected:
  void Startup() override;
  void Set(float e) override;
};

struct Step {
  double at = 0;
  Node* node = nullptr;  // a tween, or
  int callback = -1;     // a callback (index into SequenceNode::callbacks)
};

struct SequenceNode final : Node {
  SequenceNode() {
    isSequence = true;
    ease = Ease::Linear;
  }
  std::vector<Step> steps;  // sorted by start time (stably) when the sequence starts
  std::vector<std::function<void()>> stepCallbacks;
  double lastAt = 0;            // start of the step added last (Join)
  double innerPos = -1;         // position on the steps' time line; -1: before anything, so steps at 0 fire

  void Rewind() override;

 protected:
  void Startup() override;
  void Apply(int64_t loopIndex, double pos, bool fire) override;

 private:
  double Inner(int64_t loopIndex, double pos) const;
  void MoveTo(double to, bool fire);
};

/// Marks a node and all its steps killed (no callbacks).
void MarkKilled(Node& node);

}  // namespace engine::tween_detail
