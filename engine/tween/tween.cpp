/*
 * Resolves light tween handles to nodes held by the TweenManager and turns the public calls into
 * changes on those nodes. Creation builds a node and hands it to the manager, whose update pass
 * later moves it; settings, control and queries look the node up again on each call and do
 * nothing, or return a neutral value, when it is gone. Sequence building links existing nodes
 * under a parent and places them on its time line, after which they are controlled through that
 * parent. Timing settings and sequence building therefore have to come before the first update
 * starts the node.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_node.h"

namespace engine {

using tween_detail::Node;
using tween_detail::SequenceNode;

namespace {
Node* Live(const Tween& t) {
  // A killed node keeps its slot and serial until the manager frees it at the end of an update
  // pass, so Find can still return it. The killed test makes the handle go dead at once, even
  // inside the callback that killed it.
  TweenManager* m = TweenManager::CurrentOrNull();
  Node* n = m ? m->Find(t) : nullptr;
  return n && !n->killed ? n : nullptr;
}

// Negative, NaN and infinite times all become 0, so a bad argument cannot put a non-finite value
// into the time line sums.
double Seconds(float s) { return std::isfinite(s) && s > 0 ? static_cast<double>(s) : 0.0; }

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, bool angle) {
  auto node = std::make_unique<tween_detail::ValueTweener<T>>();
  node->getter = std::move(getter);
  node->setter = std::move(setter);
  node->end = end;
  node->duration = Seconds(duration);
  node->angle = angle;
  // The node waits in the manager's pending list until the next pass begins, which leaves the
  // caller time to chain settings before anything moves.
  return TweenManager::Current().Adopt(std::move(node));
}

// Timing settings decide where a step sits on its sequence's time line, so they are fixed once it is placed or
// the tween has started.
bool TimingLocked(Node& n, const char* what) {
  // The delay and loop count feed Total(), which AddStep has already counted into the parent's
  // duration; a later change would leave the two out of step.
  if (n.parent || n.started) {
    Debug::LogWarning(std::string("Tween.") + what + ": ignored, the tween " +
                      (n.parent ? "is a step of a sequence" : "has already started"));
    return true;
  }
  return false;
}

bool TopLevel(Node& n, const char* what) {
  if (n.parent) {
    Debug::LogWarning(std::string("Tween.") + what + ": ignored on a step of a sequence (control the sequence)");
    return false;
  }
  return true;
}
}  // namespace

// ---- creation -----------------------------------------------------------------------------------------------------
Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  return MakeValue<float>(std::move(g), std::move(s), end, duration, false);
}
Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  return MakeValue<Vector2>(std::move(g), std::move(s), end, duration, false);
}
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
  return MakeValue<Vector3>(std::move(g), std::move(s), end, duration, false);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return MakeValue<Color>(std::move(g), std::move(s), end, duration, false);
}
Tween Tween::ToAngle(std::function<float()> g, std::function<void(float)> s, float endDegrees, float duration) {
  return MakeValue<float>(std::move(g), std::move(s), endDegrees, duration, true);
}

Tween Tween::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
  auto node = std::make_unique<tween_detail::ValueTweener<float>>();
  // The start value is given here, so no getter is set, unlike in MakeValue.
  node->start = from;
  node->end = to;
  node->setter = std::move(onValue);
  node->duration = Seconds(duration);
  return TweenManager::Current().Adopt(std::move(node));
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
  auto node = std::make_unique<tween_detail::EmptyNode>();
  node->delay = Seconds(delay);
  // The callback occupies the ordinary onComplete slot, so calling OnComplete on the returned
  // handle replaces it.
  node->EnsureCallbacks().onComplete = std::move(callback);
  return TweenManager::Current().Adopt(std::move(node));
}

// ---- every tween --------------------------------------------------------------------------------------------------
int Tween::Kill(const Object& target, bool complete) {
  TweenManager* m = TweenManager::CurrentOrNull();
  return m ? m->KillTarget(target.instanceId(), complete) : 0;
}
int Tween::KillAll(bool complete) {
  TweenManager* m = TweenManager::CurrentOrNull();
  return m ? m->KillAll(complete) : 0;
}
bool Tween::IsTweening(const Object& target) {
  TweenManager* m = TweenManager::CurrentOrNull();
  return m && m->IsTweening(target.instanceId());
}
int Tween::ActiveCount() {
  TweenManager* m = TweenManager::CurrentOrNull();
  return m ? m->ActiveCount() : 0;
}

// ---- settings -----------------------------------------------------------------------------------------------------
Tween& Tween::SetEase(Ease ease) {
  if (Node* n = Live(*this)) n->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (Node* n = Live(*this); n && !TimingLocked(*n, "SetDelay")) n->delay = Seconds(seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Node* n = Live(*this); n && !TimingLocked(*n, "SetLoops")) {
    // Every negative count becomes -1 (endless) and 0 becomes one play: -5 gives -1, 0 gives 1, 3
    // stays 3.
    n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    n->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  // The manager picks the time step from this flag on each pass, so a running tween can switch
  // clocks midway.
  if (Node* n = Live(*this)) n->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (Node* n = Live(*this)) n->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetTarget(const Object& target) {
  if (Node* n = Live(*this)) {
    // The id is stored, not a pointer, so the node can outlive the object and find out through
    // TargetAlive.
    n->target = target.instanceId();
    n->hasTarget = true;
  }
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (Node* n = Live(*this)) {
    if (n->started) Debug::LogWarning("Tween.SetRelative: ignored, the tween has already started");
    else n->relative = relative;
  }
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  // Each event has one slot, here and in the setters below: a second call replaces the first
  // function.
  if (Node* n = Live(*this)) n->EnsureCallbacks().onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (Node* n = Live(*this)) n->EnsureCallbacks().onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (Node* n = Live(*this)) n->EnsureCallbacks().onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Node* n = Live(*this)) n->EnsureCallbacks().onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (Node* n = Live(*this)) n->EnsureCallbacks().onKill = std::move(fn);
  return *this;
}

// ---- control ------------------------------------------------------------------------------------------------------
void Tween::Kill(bool complete) {
  // Live found a node, so a manager exists and the pointer is not null.
  if (Node* n = Live(*this); n && TopLevel(*n, "Kill")) TweenManager::CurrentOrNull()->Kill(*n, complete);
}
void Tween::Pause() {
  if (Node* n = Live(*this); n && TopLevel(*n, "Pause")) n->playing = false;
}
void Tween::Play() {
  // A completed tween kept by SetAutoKill(false) stays stopped here; Restart is the call that
  // plays it again.
  if (Node* n = Live(*this); n && TopLevel(*n, "Play") && !n->completed) n->playing = true;
}
void Tween::TogglePause() {
  if (Node* n = Live(*this); n && TopLevel(*n, "TogglePause") && !n->completed) n->playing = !n->playing;
}
void Tween::Restart() {
  Node* n = Live(*this);
  if (!n || !TopLevel(*n, "Restart")) return;
  n->Rewind();
  // Completion and Pause both clear this flag, and the manager skips nodes without it, so
  // rewinding alone would leave the tween standing still.
  n->playing = true;
}
void Tween::Complete() {
  Node* n = Live(*this);
  // An endless tween has no end to jump to, and the completed test keeps a second call from
  // jumping to the end again.
  if (!n || !TopLevel(*n, "Complete") || n->Endless() || n->completed) return;
  if (!n->TargetAlive()) {
    TweenManager::CurrentOrNull()->Kill(*n, false);  // silently: its object is gone
    return;
  }
  n->Goto(n->Total(), true);
  // Callbacks run during Goto may kill this tween. The node is still readable, because killing
  // only marks it and freeing waits for the manager's pass.
  if (n->killed) return;
  n->playing = false;
  if (n->autoKill) TweenManager::CurrentOrNull()->Kill(*n, false);
}

// ---- queries ------------------------------------------------------------------------------------------------------
bool Tween::IsActive() const { return Live(*this) != nullptr; }
bool Tween::IsPlaying() const {
  Node* n = Live(*this);
  if (!n) return false;
  // A step moves only with its sequence, so one paused or completed ancestor makes it read as not
  // playing. A step the sequence has not reached yet still counts as playing.
  for (Node* p = n; p; p = p->parent)
    if (!p->playing || p->completed) return false;
  return n->TargetAlive();
}
bool Tween::IsComplete() const {
  Node* n = Live(*this);
  return n && n->completed;
}
float Tween::Duration(bool includeLoops) const {
  Node* n = Live(*this);
  if (!n) return 0;
  if (!includeLoops) return static_cast<float>(n->duration);
  // Endless is tested first because a loop count of -1 would give a negative length. Otherwise 0.5
  // s with 3 loops gives 1.5.
  return n->Endless() ? static_cast<float>(tween_detail::kInfinity) : static_cast<float>(n->duration * n->loops);
}
float Tween::Elapsed(bool includeLoops) const {
  Node* n = Live(*this);
  if (!n) return 0;
  // elapsed includes the delay. With delay 0.2, duration 0.5 and elapsed 1.4, played is 1.2; in
  // loop 2 the time within the loop is 1.2 - 1.0 = 0.2.
  double played = std::max(0.0, n->elapsed - n->delay);
  // An infinite duration must leave here, since 0 * infinity in the subtraction below would give
  // NaN.
  if (includeLoops || !(n->duration > 0) || !std::isfinite(n->duration)) return static_cast<float>(played);
  return n->completed ? static_cast<float>(n->duration)
                      : static_cast<float>(played - static_cast<double>(n->loop) * n->duration);
}
int Tween::CompletedLoops() const {
  Node* n = Live(*this);
  if (!n) return 0;
  return n->completed ? n->loops : static_cast<int>(n->loop);
}

// ---- Sequence -----------------------------------------------------------------------------------------------------
Sequence Sequence::Create() {
  Tween t = TweenManager::Current().Adopt(std::make_unique<SequenceNode>());
  // Adopt returns a plain Tween, so the typed handle is rebuilt from the same slot and serial.
  return Sequence(t.slot_, t.serial_);
}

namespace {
SequenceNode* Buildable(const Sequence& s, const char* what) {
  Node* n = Live(s);
  if (!n) return nullptr;
  if (n->started) {
    Debug::LogError(std::string("Sequence.") + what + ": ignored, the sequence has already started");
    return nullptr;
  }
  // The cast relies on live Sequence handles coming from Create, which adopts a SequenceNode.
  return static_cast<SequenceNode*>(n);
}

void AddStep(SequenceNode& seq, double at, const Tween& t, const char* what) {
  Node* c = Live(t);
  if (!c) {
    Debug::LogWarning(std::string("Sequence.") + what + ": ignored, the tween is not active");
    return;
  }
  bool cycle = false;
  // Walks from the sequence up through its parents. Adding the sequence to itself or to one of its
  // own descendants would close a ring, and the manager's recursive Free would never end.
  for (Node* p = &seq; p; p = p->parent)
    if (p == c) cycle = true;
  if (c->parent || c->started || cycle) {
    Debug::LogError(std::string("Sequence.") + what + ": ignored, the tween " +
                    (cycle ? "contains this sequence" : c->parent ? "is already in a sequence" : "has already started"));
    return;
  }
  c->parent = &seq;
  // The manager skips nodes with this flag and drops them from its running list, so the step is
  // not advanced twice.
  c->isStep = true;
  TweenManager::CurrentOrNull()->NoteStepAdded();
  // A tween paused before it was added must be resumed here, because Play is refused on steps.
  c->playing = true;
  // A tween step has a node and index -1; a callback step has a null node and an index into
  // stepCallbacks.
  seq.steps.push_back({at, c, -1});
  // The end only moves outwards. At duration 1.0, a 0.5 s step at 0.3 ends at 0.8 and changes
  // nothing, while one at 0.8 extends it to 1.3.
  seq.duration = std::max(seq.duration, at + c->Total());
  seq.lastAt = at;
  // The target is copied at this moment: the first step that has one wins, and a SetTarget on the
  // step afterwards does not reach the sequence.
  if (!seq.hasTarget && c->hasTarget) {
    // A sequence animating an object dies with it, so its callbacks never run on a destroyed panel.
    seq.hasTarget = true;
    seq.target = c->target;
  }
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
  if (SequenceNode* s = Buildable(*this, "Append")) AddStep(*s, s->duration, t, "Append");
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  if (SequenceNode* s = Buildable(*this, "Join")) AddStep(*s, s->lastAt, t, "Join");
  return *this;
}
Sequence& Sequence::Insert(float atTime, Tween t) {
  if (SequenceNode* s = Buildable(*this, "Insert")) AddStep(*s, Seconds(atTime), t, "Insert");
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceNode* s = Buildable(*this, "AppendInterval")) {
    // Set before the duration grows, so a following Join starts with the interval and an Append
    // after it. From 1.0, an interval of 0.5 puts Join at 1.0 and Append at 1.5.
    s->lastAt = s->duration;
    s->duration += Seconds(seconds);
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (SequenceNode* s = Buildable(*this, "AppendCallback")) {
    // The index is the list size before the push below, so the two lines must keep this order. The
    // callback takes no time, and a following Append starts at the same moment.
    s->steps.push_back({s->duration, nullptr, static_cast<int>(s->stepCallbacks.size())});
    s->stepCallbacks.push_back(std::move(fn));
    s->lastAt = s->duration;
  }
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (SequenceNode* s = Buildable(*this, "InsertCallback")) {
    double at = Seconds(atTime);
    s->steps.push_back({at, nullptr, static_cast<int>(s->stepCallbacks.size())});
    s->stepCallbacks.push_back(std::move(fn));
    // A callback past the current end stretches the time line to include it: at 2.0 on a 1.0 s
    // sequence, the next Append starts at 2.0.
    s->duration = std::max(s->duration, at);
    s->lastAt = at;
  }
  return *this;
}

}  // namespace engine
