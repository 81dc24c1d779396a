// Single tweens: start values, easing, loops, time modes, callbacks, control, and targets that die.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

using TweenTest = TweenFixture;

// The start value is read at the first update. A quarter of the way from 4 to 10 is 5.5; a start
// of 0, read at creation, would give 2.5.
TEST_F(TweenTest, StartsFromTheValueAtItsFirstUpdateNotAtCreation) {
  Probe p;
  p.To(10, 1).SetEase(Ease::Linear);
  p.value = 4;  // changed after creation, before the first update
  Frames(16);   // 0.25 s
  EXPECT_NEAR(p.value, 4 + 6 * 0.25f, 1e-5f);
}

// No ease is set, and half way OutQuad gives 1 - 0.5² = 0.75, where a linear tween would give 0.5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Probe p;
  p.To(1, 1);
  Frames(32);
  EXPECT_NEAR(p.value, 0.75f, 1e-5f);
}

// 0.3 s is 19.2 frames, so the twentieth frame runs past the end and the value must still be
// exactly 3.3. The completion callback already sees that end value, and the kill callback follows
// it.
TEST_F(TweenTest, CompletionLandsExactlyOnTheEndValueThenCompletesAndKillsOnce) {
  Probe p;
  std::vector<std::string> events;
  Tween t = p.To(3.3f, 0.3f)
                .OnComplete([&] { events.push_back("complete " + std::to_string(p.value)); })
                .OnKill([&] { events.push_back("kill"); });
  Frames(60);
  EXPECT_EQ(p.value, 3.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"complete " + std::to_string(3.3f), "kill"}));
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// During the delay there is no setter call and no OnStart. The value set to 2 meanwhile becomes
// the start, so a quarter of the way to 10 gives 4.
TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
  Probe p;
  int starts = 0;
  p.To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  Frames(16);
  EXPECT_EQ(p.sets, 0);
  EXPECT_EQ(starts, 0);
  p.value = 2;
  Frames(16 + 16);  // delay over at 0.5 s, then 0.25 s of play
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(p.value, 2 + 8 * 0.25f, 1e-5f);
}

// The checks hold frame numbers counted from the tween's start and must ascend, because the test
// runs only the difference between neighbours. completesAtEnd is false where the last check comes
// before the tween's final frame.
struct LoopCase {
  int loops;
  LoopType type;
  Ease ease;
  std::vector<std::pair<int, float>> checks;  // frames of 1/64 s since start → expected value
  bool completesAtEnd;
};

// One loop lasts 64 frames. An odd yoyo count ends on the end value and an even one back on the
// start value, while Restart finishes on 1 and doesn't jump back to 0. In the OutQuad case frame
// 80 is a quarter into the way back, which is progress 0.75 on the curve, so 0.9375.
TEST_F(TweenTest, LoopsRestartAndYoyo) {
  const LoopCase cases[] = {
      {2, LoopType::Restart, Ease::Linear, {{16, 0.25f}, {64 + 16, 0.25f}, {128, 1.0f}}, true},
      {2, LoopType::Yoyo, Ease::Linear, {{16, 0.25f}, {64, 1.0f}, {64 + 16, 0.75f}, {128, 0.0f}}, true},
      {3, LoopType::Yoyo, Ease::Linear, {{128 + 16, 0.25f}, {192, 1.0f}}, true},
      // Going back mirrors time, so the way back of an ease-out is an ease-in.
      {2, LoopType::Yoyo, Ease::OutQuad, {{16, 0.4375f}, {64 + 16, 0.9375f}, {64 + 48, 0.4375f}}, false},
  };
  for (const LoopCase& c : cases) {
    // A new runtime for each case drops a tween the previous case left running. Its setter points
    // into that round's Probe, which is gone by now.
    rt = std::make_unique<Runtime>();
    Probe p;
    int completes = 0;
    Tween t = p.To(1, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    int frame = 0;
    for (auto [at, expected] : c.checks) {
      Frames(at - frame);
      frame = at;
      EXPECT_NEAR(p.value, expected, 1e-5f) << c.loops << " loops, type " << static_cast<int>(c.type) << ", frame " << at;
    }
    if (c.completesAtEnd) {
      EXPECT_EQ(completes, 1) << c.loops << " loops";
      EXPECT_FALSE(t.IsActive());
    }
  }
}

// 656 frames are 10.25 loops: ten step callbacks, then a quarter of a forward loop. Loops count
// from 0, and the even ones run forwards.
TEST_F(TweenTest, EndlessYoyoNeverCompletesAndCountsItsLoops) {
  Probe p;
  int steps = 0, completes = 0;
  Tween t = p.To(1, 1)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnStepComplete([&] { ++steps; })
                .OnComplete([&] { ++completes; });
  Frames(64 * 10 + 16);
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(completes, 0);
  EXPECT_NEAR(p.value, 0.25f, 1e-4f);  // loop 10 runs forwards again
  EXPECT_TRUE(t.IsPlaying());
  t.Complete();  // endless: nothing to complete
  EXPECT_TRUE(t.IsActive());
}

// The clock is chosen for each tween. 20 frames are 0.3125 s of real time, enough for the first
// tween, while game time has not moved.
TEST_F(TweenTest, RealTimeTweenFinishesWhileTheTimeScaleIsZeroAndGameTimeTweenWaits) {
  Time::timeScale(0);
  Probe real, game;
  int realDone = 0, gameDone = 0;
  real.To(1, 0.25f).SetUpdate(true).OnComplete([&] { ++realDone; });
  game.To(1, 0.25f).OnComplete([&] { ++gameDone; });
  Frames(20);
  EXPECT_EQ(realDone, 1);
  EXPECT_EQ(real.value, 1.0f);
  EXPECT_EQ(gameDone, 0);
  EXPECT_EQ(game.value, 0.0f);

  Time::timeScale(0.5f);  // game time at half speed: 0.25 s of tween takes 0.5 s
  // 16 frames at half speed are 0.125 s of game time, half of the tween's 0.25 s.
  Frames(16);
  EXPECT_EQ(gameDone, 0);
  EXPECT_NEAR(game.value, 1 - 0.5f * 0.5f, 1e-5f);  // OutQuad at half way
  Frames(16);
  EXPECT_EQ(gameDone, 1);
}

// A destroyed target ends its tweens silently: neither completion nor kill callbacks run, and the
// setter is no longer called. This holds for a shortcut on the transform as well as for a plain
// float tied to the object by SetTarget.
TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
  GameObject* go = GameObject::Create("Panel");
  int updates = 0, completes = 0, kills = 0;
  DOScale(go->transform(), 2.0f, 1.0f)
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { ++completes; })
      .OnKill([&] { ++kills; });
  Probe p;
  // This tween is what makes IsTweening(*go) true below; the scale tween's target is the
  // transform, which is a different target.
  Tween bound = p.To(1, 1).SetTarget(*go);
  Frames(8);
  EXPECT_TRUE(Tween::IsTweening(*go));
  Destroy(go);
  Frames(1);  // the object goes at the end of this frame
  // Counted only after the frame in which the object goes, since the tweens may still move during
  // it. The 80 frames that follow would outlast both one-second tweens.
  const int sets = p.sets, updatesAtDestroy = updates;
  Frames(80);
  EXPECT_EQ(p.sets, sets);
  EXPECT_EQ(updates, updatesAtDestroy);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 0);
  EXPECT_FALSE(bound.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// Each round takes another way to end the tween: kill with completion, complete, or kill
// everything with completion. All three would normally run callbacks, but with the object gone
// they must only release the tween.
TEST_F(TweenTest, KillingOrCompletingATweenOfADestroyedObjectCallsNothing) {
  for (int how = 0; how < 3; ++how) {
    GameObject* go = GameObject::Create("Bag");
    int calls = 0;
    Tween t = DOLocalMoveY(go->transform(), -1400.0f, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Destroy(go);
    rt->RunFrame(0);  // the object is gone at the end of this frame; the tween has not been updated since
    if (how == 0) t.Kill(true);
    if (how == 1) t.Complete();
    if (how == 2) Tween::KillAll(true);
    EXPECT_EQ(calls, 0) << how;
    EXPECT_FALSE(t.IsActive()) << how;
  }
}

// The first tween lasts exactly one frame, so its callback creates the second in the middle of the
// update pass. The second is left alone until the next frame, which moves it by 1/64 of 0.25 s, or
// 0.0625.
TEST_F(TweenTest, TweenCreatedInACallbackStartsInTheNextPass) {
  Probe a, b;
  a.To(1, 1.0f / 64).OnComplete([&] { b.To(1, 0.25f).SetEase(Ease::Linear); });
  Frames(1);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(b.sets, 0);
  Frames(1);
  EXPECT_NEAR(b.value, 0.0625f, 1e-6f);
}

// A plain kill leaves the value where it was, and a completing kill jumps to 5 and runs OnComplete
// first. OnKill runs once either way.
TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  for (bool complete : {false, true}) {
    Probe p;
    int completes = 0, kills = 0;
    Tween t = p.To(5, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frames(8);
    const float before = p.value;
    t.Kill(complete);
    Frames(8);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, complete ? 1 : 0);
    EXPECT_EQ(p.value, complete ? 5.0f : before);
    t.Kill();  // a dead handle does nothing
    EXPECT_EQ(kills, 1);
  }
}

// Both tweens on A die before any frame has run, so its scale stays at one. B's tween isn't
// touched, and it is the one that KillAll counts at the end.
TEST_F(TweenTest, KillByTargetTakesEveryTweenOfThatObjectOnly) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  int killsOfA = 0;
  DOScale(a->transform(), 2.0f, 1).OnKill([&] { ++killsOfA; });
  DOLocalMove(a->transform(), Vector3{1, 2, 3}, 1).OnKill([&] { ++killsOfA; });
  Tween onB = DOLocalMoveY(b->transform(), 5.0f, 1);
  EXPECT_EQ(Tween::Kill(a->transform()), 2);  // also before their first update
  EXPECT_EQ(killsOfA, 2);
  Frames(16);
  EXPECT_EQ(a->transform().localScale(), Vector3::one());
  EXPECT_GT(b->transform().localPosition().y, 0.0f);
  EXPECT_TRUE(onB.IsPlaying());
  EXPECT_FALSE(Tween::IsTweening(a->transform()));
  EXPECT_EQ(Tween::KillAll(), 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// No frame runs here: the jump to the end is immediate and skips even a delay of 5 s.
TEST_F(TweenTest, KillAllWithCompleteJumpsEveryTweenToItsEnd) {
  Probe p, q;
  p.To(2, 1);
  q.To(3, 1).SetDelay(5);
  EXPECT_EQ(Tween::KillAll(true), 2);
  EXPECT_EQ(p.value, 2.0f);
  EXPECT_EQ(q.value, 3.0f);
}

// With auto-kill off, the completed tween stays active but no longer plays. Restart writes the
// remembered start value 1 at once, ignoring the 100 set in between, and the second run completes
// again.
TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysAndRestartsFromItsFirstStartValue) {
  Probe p;
  p.value = 1;
  int completes = 0;
  Tween t = p.To(3, 0.25f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
  Frames(20);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(p.value, 3.0f);
  p.value = 100;
  t.Restart();
  EXPECT_EQ(p.value, 1.0f);  // the start value read the first time
  Frames(8);
  EXPECT_NEAR(p.value, 2.0f, 1e-5f);
  Frames(12);
  EXPECT_EQ(completes, 2);
}

// Elapsed time stands still during the pause, so 32 paused frames change nothing and Play goes on
// from 0.25. Complete jumps to the end and, with auto-kill on, also ends the tween.
TEST_F(TweenTest, PausePlayAndComplete) {
  Probe p;
  int completes = 0;
  Tween t = p.To(1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Frames(16);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(32);
  EXPECT_NEAR(p.value, 0.25f, 1e-6f);
  EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-6f);
  t.Play();
  Frames(16);
  EXPECT_NEAR(p.value, 0.5f, 1e-6f);
  t.Complete();
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

// The difference is reduced to the shorter direction and the result isn't wrapped: 350 to 10 is
// +20, so half way is 360, and -170 to 170 is -20, so half way is -180.
TEST_F(TweenTest, AngleTweensTakeTheShortWayRound) {
  struct Case { float from, to, halfway; } cases[] = {{350, 10, 360}, {10, 350, 0}, {-170, 170, -180}, {0, 90, 45}};
  for (auto c : cases) {
    float angle = c.from;
    Tween::ToAngle([&] { return angle; }, [&](float v) { angle = v; }, c.to, 1).SetEase(Ease::Linear);
    Frames(32);
    EXPECT_NEAR(angle, c.halfway, 1e-4f) << c.from << " -> " << c.to;
    // The lambdas refer to this round's angle, so the tween must be gone before the round ends.
    Tween::KillAll();
  }
}

TEST_F(TweenTest, VectorColourAndVirtualTweens) {
  Vector2 v2{0, 0};
  Color col{0, 0, 0, 1};
  float virt = -1;
  Tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, -8}, 1).SetEase(Ease::Linear);
  Tween::To([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
  // A virtual tween has no getter; its start is passed in. The -1 in the variable plays no part: a
  // quarter of the way from 10 to 20 is 12.5.
  Tween::Virtual(10, 20, 1, [&](float v) { virt = v; }).SetEase(Ease::Linear);
  Frames(16);
  EXPECT_NEAR(v2.x, 1, 1e-5f);
  EXPECT_NEAR(v2.y, -2, 1e-5f);
  EXPECT_NEAR(col.r, 0.25f, 1e-5f);
  EXPECT_NEAR(col.g, 0.125f, 1e-5f);
  EXPECT_NEAR(col.a, 0.75f, 1e-5f);
  EXPECT_NEAR(virt, 12.5f, 1e-5f);
}

// Relative, the end is 5 + 2 = 7; as an absolute end it would be 2.
TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  Probe p;
  p.value = 5;
  p.To(2, 0.25f).SetRelative();
  Frames(20);
  EXPECT_EQ(p.value, 7.0f);
}

// Two tweens share one transform, and each must leave the other components as they are. The
// distance in y is -1100 - 4 = -1104, and the x scale has just reached its end at frame 16.
TEST_F(TweenTest, TransformShortcutsMoveOnlyTheirComponent) {
  GameObject* go = GameObject::Create("Form");
  Transform& t = go->transform();
  t.localPosition({3, 4, 5});
  t.localScale({2, 2, 2});
  DOLocalMoveY(t, -1100.0f, 0.5f).SetEase(Ease::OutQuint);
  DOScaleX(t, 0.0f, 0.25f).SetEase(Ease::Linear);
  Frames(16);
  EXPECT_NEAR(t.localPosition().y, 4 + (-1104) * Easing::Evaluate(Ease::OutQuint, 0.5f), 1e-2f);
  EXPECT_EQ(t.localPosition().x, 3.0f);
  EXPECT_EQ(t.localPosition().z, 5.0f);
  EXPECT_EQ(t.localScale(), (Vector3{0, 2, 2}));
}

TEST_F(TweenTest, RotationModes) {
  GameObject* go = GameObject::Create("Wheel");
  Transform& t = go->transform();

  // Fast: 350° → 10° goes forwards through 0.
  t.localEulerAngles({0, 0, 350});
  DOLocalRotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
  Frames(32);
  // The long way round would be at 180° here. DeltaAngle treats 0° and 360° as equal, so it
  // doesn't matter which of them is read back.
  EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().z, 0), 0, 1e-2f);
  Tween::KillAll();

  // Added about the own axis: a prize wheel at 30° turned by -(6 turns - 90° + 30°) stops at 90°.
  t.localEulerAngles({0, 0, 30});
  // This is 2100°, and 30 - 2100 = -2070, which is 90° after adding six whole turns.
  const float turn = 6 * 360 - 90 + 30;
  int completes = 0;
  DOLocalRotate(t, {0, 0, -turn}, 4, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Frames(64 * 4 + 1);
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().z, 90), 0, 1e-2f);
}

// Three stand-ins for the UI's components: a group alpha as a field, one behind methods, and a coloured picture.
struct AlphaFieldThing : Component {
  float alpha = 1;
};
struct AlphaMethodThing : Component {
  float alpha() const { return a_; }
  void alpha(float a) { a_ = a; }
  float a_ = 1;
};
// Starts as opaque red, so a fade that touched more than alpha would show in the red channel.
struct ColorFieldThing : Component {
  Color color{1, 0, 0, 1};
};

// One call serves three shapes of component. After half of the 0.25 s each alpha is at 0.5, and
// the component itself counts as the tween's target.
TEST_F(TweenTest, FadeWorksOnAlphaFieldsAlphaMethodsAndColours) {
  GameObject* go = GameObject::Create("Panel");
  auto* f = go->AddComponent<AlphaFieldThing>();
  auto* m = go->AddComponent<AlphaMethodThing>();
  auto* c = go->AddComponent<ColorFieldThing>();
  DOFade(*f, 0, 0.25f).SetEase(Ease::Linear);
  DOFade(*m, 0, 0.25f).SetEase(Ease::Linear);
  DOFade(*c, 0, 0.25f).SetEase(Ease::Linear);
  Frames(8);
  EXPECT_NEAR(f->alpha, 0.5f, 1e-6f);
  EXPECT_NEAR(m->alpha(), 0.5f, 1e-6f);
  EXPECT_NEAR(c->color.a, 0.5f, 1e-6f);
  EXPECT_EQ(c->color.r, 1.0f);
  EXPECT_TRUE(Tween::IsTweening(*f));
}

TEST_F(TweenTest, HandlesOfAnEarlierRuntimeAndDefaultHandlesAreInactive) {
  Probe p;
  Tween old = p.To(1, 10);
  // The new runtime is built before the assignment destroys the old one, so the two exist side by
  // side for a moment.
  rt = std::make_unique<Runtime>();
  Probe q;
  Tween fresh = q.To(1, 10);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  old.Kill();
  // Setters on a dead handle can still be chained; they do nothing and must not reach the new
  // runtime's tween.
  old.SetEase(Ease::InBack).Pause();
  EXPECT_TRUE(fresh.IsActive());
  Tween none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsPlaying());
}

// One frame is enough to fix the timing. The refused calls leave a warning, and the duration stays
// at 1 s.
TEST_F(TweenTest, TimingSettingsAfterTheStartAreRefusedWithAWarning) {
  Probe p;
  Tween t = p.To(1, 1).SetEase(Ease::Linear);
  Frames(1);
  Debug::Capture log;
  t.SetDelay(5);
  t.SetLoops(3);
  EXPECT_TRUE(log.Contains("SetDelay: ignored, the tween has already started"));
  EXPECT_TRUE(log.Contains("SetLoops: ignored"));
  EXPECT_NEAR(t.Duration(), 1.0f, 1e-6f);
}

// The calls add 1 and 10, so a single counter tells which has run: 10 after 0.25 s of real time
// with game time stopped, then 11 once game time has run for 0.25 s as well.
TEST_F(TweenTest, DelayedCallRunsOnItsClock) {
  int calls = 0;
  Tween::DelayedCall(0.25f, [&] { ++calls; });
  Tween::DelayedCall(0.25f, [&] { calls += 10; }).SetUpdate(true);
  Time::timeScale(0);
  Frames(16);
  EXPECT_EQ(calls, 10);
  Time::timeScale(1);
  Frames(16);
  EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace engine
