// Sequences: where steps sit on the time line, where each starts from, callbacks, loops, easing and endless steps.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

using SequenceTest = TweenFixture;

// Steps run one after another, and each takes over the value the one before it ended on. The first
// goes 0 to 1.5, the second 1.5 to 0.8, the third 0.8 to 1.0, and the durations add up to 0.1 +
// 0.12 + 0.1 = 0.32 s.
TEST_F(SequenceTest, AppendedStepsEachStartFromTheValueTheirPredecessorLeft) {
  // The panel pop-in: from scale 0 (an earlier hide) to 1.5, 0.8 and 1.0, on real time while the game is paused.
  Time::timeScale(0);
  GameObject* go = GameObject::Create("Form");
  Transform& form = go->transform();
  form.localScale(Vector3::zero());
  int completes = 0;
  Sequence s = Sequence::Create();
  s.Append(DOScale(form, 1.5f, 0.1f)).Append(DOScale(form, 0.8f, 0.12f)).Append(DOScale(form, 1.0f, 0.1f));
  // Real time is needed here: with the time scale at 0 a sequence on game time would not move.
  s.SetUpdate(true).OnComplete([&] { ++completes; });
  EXPECT_NEAR(s.Duration(), 0.32f, 1e-6f);

  Frames(4);  // 0.0625 s: first step at 62.5 %
  EXPECT_NEAR(form.localScale().x, 1.5f * Easing::Evaluate(Ease::OutQuad, 0.0625f / 0.1f), 1e-5f);
  // The time left over when a step ends goes to the next one. The first step ends at 0.1 s, so
  // 0.15625 - 0.1 = 0.05625 s of this frame already belongs to the second, which must start from
  // exactly 1.5 although no frame ended there.
  rt->RunFrame(0.09375);  // one long frame to 0.15625 s: the first step ends, the second starts from 1.5
  EXPECT_NEAR(form.localScale().x, 1.5f + (0.8f - 1.5f) * Easing::Evaluate(Ease::OutQuad, 0.05625f / 0.12f), 1e-4f);
  Frames(12);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(form.localScale(), Vector3::one());
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AStepReadsItsStartValueWhenTheSequenceReachesIt) {
  Probe p;
  p.value = 1;
  Sequence s = Sequence::Create();
  s.Insert(0.5f, p.To(2, 0.25f).SetEase(Ease::Linear));
  Frames(16);
  p.value = 7;  // changed by someone else before the step begins
  Frames(16 + 8);
  EXPECT_NEAR(p.value, 7 + (2 - 7) * 0.5f, 1e-5f);
}

// Join starts together with the step appended before it, Append goes to the end of the time line
// so far, and Insert takes an absolute time. The joined step reaches 0.5 s, so the next callback
// sits there and not at 0.25 s. The inserted items lie inside the 0.75 s and don't lengthen it.
TEST_F(SequenceTest, JoinInsertIntervalsAndCallbacksSitWhereTheyWereAdded) {
  Probe a, b, c;
  std::vector<std::pair<const char*, float>> fired;
  // The label is captured by value because the parameter is gone once mark returns; the list is
  // captured by reference, so all the callbacks write to the same one.
  auto mark = [&](const char* what) { return [&, what] { fired.push_back({what, Time::unscaledTime()}); }; };
  Sequence s = Sequence::Create();
  s.Append(a.To(1, 0.25f).SetEase(Ease::Linear))   // 0 … 0.25
      .Join(b.To(1, 0.5f).SetEase(Ease::Linear))   // 0 … 0.5
      .AppendCallback(mark("after join"))          // 0.5
      .AppendInterval(0.25f)                       // 0.5 … 0.75
      .AppendCallback(mark("after interval"))      // 0.75
      .Insert(0.125f, c.To(1, 0.125f).SetEase(Ease::Linear))  // 0.125 … 0.25
      .InsertCallback(0.0625f, mark("inserted"));
  s.OnComplete(mark("complete"));
  EXPECT_NEAR(s.Duration(), 0.75f, 1e-6f);

  Frames(8);  // 0.125
  EXPECT_NEAR(a.value, 0.5f, 1e-6f);
  EXPECT_NEAR(b.value, 0.25f, 1e-6f);
  EXPECT_EQ(c.value, 0.0f);
  Frames(4);  // 0.1875
  EXPECT_NEAR(c.value, 0.5f, 1e-6f);
  Frames(52);  // to 1.0
  // ASSERT rather than EXPECT: the lines below index up to fired[3] and must not run on a shorter
  // list.
  ASSERT_EQ(fired.size(), 4u);
  EXPECT_STREQ(fired[0].first, "inserted");
  EXPECT_FLOAT_EQ(fired[0].second, 0.0625f);
  EXPECT_STREQ(fired[1].first, "after join");
  EXPECT_FLOAT_EQ(fired[1].second, 0.5f);
  EXPECT_STREQ(fired[2].first, "after interval");
  EXPECT_FLOAT_EQ(fired[2].second, 0.75f);
  // The last callback and the completion share the time 0.75 s; the callback on the time line
  // comes first.
  EXPECT_STREQ(fired[3].first, "complete");
  EXPECT_FLOAT_EQ(fired[3].second, 0.75f);
}

// The way back runs the whole time line in reverse, so the last step is undone first. One way
// takes 0.5 s: at 0.625 s the position is back at 0.375 s, half way through the second step, and
// at 0.875 s it is at 0.125 s, half way through the first. Completion comes once, after both ways.
TEST_F(SequenceTest, YoyoPlaysTheStepsBackToTheirStartValues) {
  Probe p, q;
  int completes = 0;
  Sequence s = Sequence::Create();
  s.Append(p.To(1, 0.25f).SetEase(Ease::Linear)).Append(q.To(1, 0.25f).SetEase(Ease::Linear));
  s.SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
  Frames(32);  // end of the way out
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_EQ(q.value, 1.0f);
  Frames(8);  // 0.625: way back, second step half undone
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_NEAR(q.value, 0.5f, 1e-6f);
  Frames(16);  // 0.875: first step half undone
  EXPECT_EQ(q.value, 0.0f);
  EXPECT_NEAR(p.value, 0.5f, 1e-6f);
  Frames(8);
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_EQ(completes, 1);
}

// Every loop starts again from the value the step first read. After 24 frames (0.375 s) the second
// loop is half way from 2 to 4, at 3; without the reset it would start at 4 and stay there. The
// opening callback has then run twice and the closing one once.
TEST_F(SequenceTest, RestartLoopsResetTheStepsAndFireCallbacksEachLoop) {
  Probe p;
  p.value = 2;
  int atStart = 0, atEnd = 0, loopsDone = 0, completes = 0;
  Sequence s = Sequence::Create();
  s.AppendCallback([&] { ++atStart; }).Append(p.To(4, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] { ++atEnd; });
  s.SetLoops(3).OnStepComplete([&] { ++loopsDone; }).OnComplete([&] { ++completes; });
  Frames(16 + 8);  // loop 1, half way
  EXPECT_NEAR(p.value, 3.0f, 1e-6f);
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(atEnd, 1);
  Frames(40);
  EXPECT_EQ(atStart, 3);
  EXPECT_EQ(atEnd, 3);
  // The last loop counts as a step too, so three loops give three step callbacks as well as the
  // one completion.
  EXPECT_EQ(loopsDone, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(p.value, 4.0f);
}

TEST_F(SequenceTest, TheSequenceEaseShapesItsWholeTimeLine) {
  // The prize wheel: one linear turn inside a sequence eased in and out.
  GameObject* go = GameObject::Create("Wheel");
  Transform& wheel = go->transform();
  int updates = 0, completes = 0;
  Sequence s = Sequence::Create();
  // The step is linear, so only the sequence's own ease shapes the motion. LocalAxisAdd keeps the
  // two whole turns of -720°, which end at the angle they started from.
  s.Append(DOLocalRotate(wheel, {0, 0, -720}, 4, RotateMode::LocalAxisAdd).SetEase(Ease::Linear));
  s.SetEase(Ease::InOutCubic).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  Frames(64);  // 1 s of 4: InOutCubic(0.25) = 0.0625 of the turn, 45°
  EXPECT_NEAR(Mathf::DeltaAngle(wheel.localEulerAngles().z, -45), 0, 1e-2f);
  Frames(64 * 3);
  EXPECT_EQ(completes, 1);
  // One update for each of the 256 frames, the completing frame included.
  EXPECT_EQ(updates, 64 * 4);
  EXPECT_NEAR(Mathf::DeltaAngle(wheel.localEulerAngles().z, 0), 0, 1e-2f);
}

// The pop-in takes 16 frames, and each way of the swing another 16. Frame 24 is therefore half way
// out and frame 40 half way back, both at 10°, and frame 48 is at rest.
TEST_F(SequenceTest, AnEndlessStepMakesTheSequenceEndless) {
  // Pop in, then swing to 20° and back forever, on real time.
  Time::timeScale(0);
  GameObject* go = GameObject::Create("Item");
  Transform& item = go->transform();
  item.localScale(Vector3::zero());
  int completes = 0;
  Sequence s = Sequence::Create();
  s.Append(DOScale(item, 1.0f, 0.25f).SetEase(Ease::InOutBack));
  s.Append(DOLocalRotate(item, {0, 0, 20}, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo));
  s.SetUpdate(true).OnComplete([&] { ++completes; });
  Frames(16);
  EXPECT_EQ(item.localScale(), Vector3::one());
  Frames(8);  // swing half way out
  EXPECT_NEAR(Mathf::DeltaAngle(item.localEulerAngles().z, 10), 0, 1e-3f);
  Frames(16);  // half way back
  EXPECT_NEAR(Mathf::DeltaAngle(item.localEulerAngles().z, 10), 0, 1e-3f);
  Frames(8);  // back at rest
  EXPECT_NEAR(Mathf::DeltaAngle(item.localEulerAngles().z, 0), 0, 1e-3f);
  // Thirty more seconds are 60 full swings, enough to show that the sequence neither completes nor
  // stops.
  Frames(64 * 30);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(s.IsPlaying());
}

// The inner sequence counts as one step of 0.25 s, its leading interval included, and its time
// starts at 0 when the outer one reaches it.
TEST_F(SequenceTest, NestedSequencesKeepTheirOwnTiming) {
  Probe p, q;
  Sequence inner = Sequence::Create();
  inner.AppendInterval(0.125f).Append(q.To(1, 0.125f).SetEase(Ease::Linear));
  Sequence outer = Sequence::Create();
  outer.Append(p.To(1, 0.25f).SetEase(Ease::Linear)).Append(inner);
  EXPECT_NEAR(outer.Duration(), 0.5f, 1e-6f);
  Frames(16 + 8 + 4);  // 0.4375: inner at 0.1875, its step at half
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_NEAR(q.value, 0.5f, 1e-6f);
}

// The object goes after 8 of the 32 frames that the move needs. The 64 frames that follow would
// carry the sequence past its end, so the zero count shows that neither the appended callback nor
// OnComplete ran.
TEST_F(SequenceTest, DestroyedTargetStopsTheWholeSequenceAndItsCallbacks) {
  GameObject* go = GameObject::Create("Bag");
  int callbacks = 0;
  Sequence s = Sequence::Create();
  s.Append(DOLocalMoveY(go->transform(), -1400.0f, 0.5f)).AppendCallback([&] { ++callbacks; });
  s.OnComplete([&] { ++callbacks; });
  Frames(8);
  EXPECT_TRUE(Tween::IsTweening(*go) == false);  // the sequence's target is the transform, not the object
  EXPECT_TRUE(Tween::IsTweening(go->transform()));
  Destroy(go);
  Frames(64);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(s.IsActive());
}

// The sequence was given no target itself; its step's transform is enough to find it. The result
// counts the sequence once, and OnKill has run by the time Kill returns.
TEST_F(SequenceTest, KillByTargetFindsASequenceThroughItsSteps) {
  GameObject* go = GameObject::Create("Form");
  int kills = 0;
  Sequence s = Sequence::Create();
  s.Append(DOScale(go->transform(), 2.0f, 1)).OnKill([&] { ++kills; });
  Frames(2);
  EXPECT_EQ(Tween::Kill(go->transform()), 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, BuildingAfterTheStartOrInACircleIsRefusedAndLosesNothing) {
  Probe p, q;
  Sequence s = Sequence::Create();
  s.Append(p.To(1, 0.25f));
  Frames(1);
  // Opened just before the refused calls, so that their warnings are recorded.
  Debug::Capture log;
  Tween late = q.To(1, 0.25f).SetEase(Ease::Linear);
  s.Append(late);
  EXPECT_TRUE(log.Contains("Sequence.Append: ignored, the sequence has already started"));
  Sequence other = Sequence::Create();
  // The smallest circle is a sequence appended to itself.
  other.Append(other);
  EXPECT_TRUE(log.Contains("contains this sequence"));
  Frames(8);
  EXPECT_NEAR(q.value, 0.5f, 1e-6f);  // the refused tween still plays on its own
  EXPECT_TRUE(late.IsPlaying());
}

// A step can't be killed through its own handle, and it stops playing and dies with its sequence.
// The pause comes before the first frame, so the setter count stays 0.
TEST_F(SequenceTest, AStepIsControlledThroughItsSequence) {
  Probe p;
  Tween step = p.To(1, 1);
  Sequence s = Sequence::Create();
  s.Append(step);
  Debug::Capture log;
  step.Kill();
  EXPECT_TRUE(log.Contains("Kill: ignored on a step of a sequence"));
  EXPECT_TRUE(step.IsActive());
  s.Pause();
  Frames(4);
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_EQ(p.sets, 0);
  s.Kill();
  EXPECT_FALSE(step.IsActive());
}

TEST_F(SequenceTest, KillingASequenceBeforeItsFirstUpdateFreesItsStepsCleanly) {
  // The sequence is created before its steps, so it comes first in the manager's lists.
  Probe p, q;
  // Repeated so that each later round builds on whatever the kill and the frame before it left in
  // the manager.
  for (int round = 0; round < 3; ++round) {
    Sequence s = Sequence::Create();
    Tween a = p.To(1, 1), b = q.To(1, 1);
    s.Append(a).Join(b);
    s.Kill();
    Frames(1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
  }
  EXPECT_EQ(p.sets + q.sets, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// With no duration at all, one zero-length frame runs the callbacks in the order they were added
// and then completes the sequence.
TEST_F(SequenceTest, ASequenceOfCallbacksOnlyRunsThemAllAtOnce) {
  std::vector<int> order;
  Sequence s = Sequence::Create();
  s.AppendCallback([&] { order.push_back(1); }).AppendCallback([&] { order.push_back(2); });
  s.OnComplete([&] { order.push_back(3); });
  Settle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace engine
