/*
 * Moves tween nodes along their own time lines. Goto turns a time into a loop index and a position
 * in that loop, hands both to the virtual Apply, then reports through Notify. Value tweeners ease
 * the position and write a value; a sequence maps it onto its steps' time line and calls Goto on
 * the step nodes. Callbacks may kill the node they belong to, so killed is tested again after they
 * run.
 */
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/stable_insertion_sort.h"

namespace engine::tween_detail {

// ---- Node ---------------------------------------------------------------------------------------------------------
void Node::Goto(double t, bool fire) {
  if (!(t > 0)) t = 0;  // NaN too
  if (t < delay) {
    // Still waiting. Going back here (a sequence rewinding, Restart) puts the start values back.
    bool back = t < elapsed;
    if (started && back) Rewind();
    // Must follow Rewind, which sets elapsed to 0.
    elapsed = t;
    completed = false;
    return;
  }
  if (!started) {
    Start(fire);
    if (killed) return;
  }
  // Read only after Start, which can turn an endless node into a single loop and so change the
  // total.
  const double total = Total();
  if (t > total) t = total;
  elapsed = t;
  const bool finished = !Endless() && t >= total;
  int64_t newLoop = 0;
  double pos = 0;
  if (finished) {
    // The end counts as the last loop played in full. With no delay, duration 2 and 3 loops, t = 6
    // gives loop 2 at position 2; the division below would give loop 3 at position 0.
    newLoop = loops - 1;
    pos = duration;
  } else if (duration > 0 && std::isfinite(duration)) {
    const double in = t - delay;  // never negative here, so truncation is the floor
    // With delay 1 and duration 2, t = 6 gives in = 5, so loop 2 at position 1.
    newLoop = static_cast<int64_t>(in / duration);
    pos = std::clamp(in - static_cast<double>(newLoop) * duration, 0.0, duration);
  } else {
    pos = t - delay;  // an endless sequence: its time line is the elapsed time
  }
  const int64_t oldLoop = loop;
  Apply(newLoop, pos, fire);
  // Stored after Apply, because a sequence compares the new index with the loop it was still
  // playing.
  loop = newLoop;
  // Staying at the end does not complete the node again; it has to move back first.
  const bool justFinished = finished && !completed;
  completed = finished;
  if (fire && callbacks && !killed) Notify(newLoop > oldLoop, justFinished);
}

void Node::Start(bool fire) {
  started = true;
  // An endless loop of nothing, or loops of an endless sequence, would never move on: play them once.
  if (Endless() && !(duration > 0)) loops = 1;
  if (!std::isfinite(duration)) loops = 1;
  Startup();
  if (fire && callbacks && callbacks->onStart) callbacks->onStart();
}

void Node::Notify(bool loopEnded, bool justFinished) {
  Callbacks& cb = *callbacks;  // stays put: a node and its callbacks are freed only between passes
  if (cb.onUpdate) {
    cb.onUpdate();
    if (killed) return;
  }
  // Called once per move, even when a long frame crosses several loops.
  if (cb.onStepComplete && (loopEnded || justFinished)) {
    cb.onStepComplete();
    if (killed) return;
  }
  if (justFinished && cb.onComplete) cb.onComplete();
}

// Leaves started set, so playing again neither rereads the start values nor calls onStart.
void Node::Rewind() {
  if (started) Apply(0, 0, false);
  elapsed = 0;
  loop = 0;
  completed = false;
}

// Recurses through nested sequences and only sets flags; the nodes stay allocated, so code still
// running inside them can see killed and return.
void MarkKilled(Node& node) {
  node.killed = true;
  node.playing = false;
  if (node.isSequence)
    for (Step& s : static_cast<SequenceNode&>(node).steps)
      if (s.node) MarkKilled(*s.node);
}

// ---- Tweener ------------------------------------------------------------------------------------------------------
void Tweener::Apply(int64_t loopIndex, double pos, bool) {
  // Odd yoyo loops run from end to start: at position 0.5 of duration 2, loop 1 eases 1.5 / 2 =
  // 0.75.
  const bool backwards = loopType == LoopType::Yoyo && (loopIndex & 1);
  float e;
  if (duration > 0) {
    double p = backwards ? duration - pos : pos;
    e = Easing::Evaluate(ease, static_cast<float>(p / duration));
  } else {
    e = backwards ? 0.0f : 1.0f;
  }
  Set(e);
}

// ---- TransformTweener ---------------------------------------------------------------------------------------------
namespace {
Vector3 ReadProp(const Transform& t, TransformTweener::Prop p) {
  switch (p) {
    case TransformTweener::Prop::Position: return t.position();
    case TransformTweener::Prop::LocalPosition: return t.localPosition();
    case TransformTweener::Prop::Scale: return t.localScale();
  }
  return {};
}
void WriteProp(Transform& t, TransformTweener::Prop p, Vector3 v) {
  switch (p) {
    case TransformTweener::Prop::Position: t.position(v); break;
    case TransformTweener::Prop::LocalPosition: t.localPosition(v); break;
    case TransformTweener::Prop::Scale: t.localScale(v); break;
  }
}
}  // namespace

void TransformTweener::Startup() {
  Transform* t = transform.get();
  if (!t) return;
  const Vector3 now = ReadProp(*t, prop);
  if (axis < 0) start = now;
  else start.x = now[axis];
  // The end was given as an offset; with a single axis only x is meaningful.
  if (relative) end += start;
}

void TransformTweener::Set(float e) {
  Transform* t = transform.get();
  if (!t) return;
  if (axis < 0) {
    WriteProp(*t, prop, LerpValue(start, end, e));
    return;
  }
  // Reads the current value again so that the other two axes keep what anything else wrote to
  // them.
  Vector3 v = ReadProp(*t, prop);
  v[axis] = start.x + (end.x - start.x) * e;
  WriteProp(*t, prop, v);
}

// ---- RotateTweener ------------------------------------------------------------------------------------------------
void RotateTweener::Startup() {
  Transform* t = transform.get();
  if (!t) return;
  startRotation = local ? t->localRotation() : t->rotation();
  startEuler = startRotation.eulerAngles();
  Vector3 to = relative ? startEuler + endEuler : endEuler;
  changeEuler = to - startEuler;
  // Takes the short way round on each axis: from 350 to 10 the change is 20, not -340.
  if (mode == RotateMode::Fast)
    for (int i = 0; i < 3; ++i) changeEuler[i] = Mathf::DeltaAngle(startEuler[i], to[i]);
}

void RotateTweener::Set(float e) {
  Transform* t = transform.get();
  if (!t) return;
  Quaternion q;
  switch (mode) {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360: q = Quaternion::Euler(startEuler + changeEuler * e); break;
    // Multiplying on the right turns about the object's own axes, on the left about the fixed
    // ones.
    case RotateMode::LocalAxisAdd: q = startRotation * Quaternion::Euler(endEuler * e); break;
    case RotateMode::WorldAxisAdd: q = Quaternion::Euler(endEuler * e) * startRotation; break;
  }
  if (local) t->localRotation(q);
  else t->rotation(q);
}

// ---- SequenceNode -------------------------------------------------------------------------------------------------
void SequenceNode::Startup() {
  // MoveTo relies on this order; steps with equal times keep the order they were added in.
  StableInsertionSort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
}

double SequenceNode::Inner(int64_t loopIndex, double pos) const {
  if (!std::isfinite(duration)) return pos;
  if (loopType == LoopType::Yoyo && (loopIndex & 1)) pos = duration - pos;
  if (ease != Ease::Linear && duration > 0)
    pos = static_cast<double>(Easing::Evaluate(ease, static_cast<float>(pos / duration))) * duration;
  return pos;
}

void SequenceNode::Apply(int64_t loopIndex, double pos, bool fire) {
  if (!fire && loopIndex == 0 && pos == 0) {
    // A silent move to the very start is a rewind (a restart of an enclosing loop): steps at time 0 fire again.
    if (innerPos > 0) MoveTo(0, false);
    innerPos = -1;
    return;
  }
  if (loopIndex > loop) {
    // Finish the loop being played, then turn round (yoyo) or go back to the start values (restart). Loops skipped
    // over in one long frame are not played out.
    MoveTo(Inner(loop, duration), fire);
    if (killed) return;
    // Yoyo needs no reset, since its next loop begins where this one ended.
    if (loopType == LoopType::Restart) {
      if (innerPos > 0) MoveTo(0, false);
      innerPos = -1;
    }
  }
  MoveTo(Inner(loopIndex, pos), fire);
}

void SequenceNode::MoveTo(double to, bool fire) {
  const double from = innerPos;
  if (to >= from) {
    for (Step& s : steps) {
      if (!s.node) {
        // The range excludes from and includes to, so consecutive moves fire a callback once:
        // going 1 to 2 and then 2 to 3 fires one at 2 only in the first move.
        if (fire && s.at > from && s.at <= to && stepCallbacks[s.callback]) {
          stepCallbacks[s.callback]();
          if (killed) return;
        }
        continue;
      }
      double local = to - s.at;
      if (local < 0) continue;
      Node& c = *s.node;
      // The started test matters at local 0: a fresh step's elapsed is 0 as well, and it would
      // otherwise not start on time.
      if (c.started && (c.completed || local == c.elapsed)) continue;
      c.Goto(local, fire);
      if (killed) return;
    }
  } else {
    for (size_t k = steps.size(); k-- > 0;) {
      Step& s = steps[k];
      if (!s.node) {
        if (fire && s.at < from && s.at >= to && stepCallbacks[s.callback]) {
          stepCallbacks[s.callback]();
          if (killed) return;
        }
        continue;
      }
      Node& c = *s.node;
      if (!c.started) continue;
      // A step whose start has been passed on the way back is held at 0, which restores its start
      // values.
      double local = std::max(0.0, to - s.at);
      if (local >= c.elapsed) continue;
      c.Goto(local, fire);
      if (killed) return;
    }
  }
  innerPos = to;
}

void SequenceNode::Rewind() {
  // Steps go back silently; innerPos then drops below 0 so that those at time 0 count as not
  // reached.
  if (started && innerPos > 0) MoveTo(0, false);
  innerPos = -1;
  elapsed = 0;
  loop = 0;
  completed = false;
}

}  // namespace engine::tween_detail
