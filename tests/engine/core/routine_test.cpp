// Routines and delayed calls under time scales 1, 0 and 0.001: game-time waits stop at 0, real-time waits do not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/core/runtime_impl.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

class Waiter : public Component {
 public:
  int gameSteps = 0, realSteps = 0, frames = 0, untilHits = 0, fixedHits = 0, nested = 0;
  bool flag = false;
  Routine GameTime() {
    for (;;) {
      co_await WaitForSeconds{0.3f};
      ++gameSteps;
    }
  }
  Routine RealTime() {
    for (;;) {
      co_await WaitForSecondsRealtime{0.1f};
      ++realSteps;
    }
  }
  Routine Frames() {
    for (;;) {
      co_await NextFrame{};
      ++frames;
    }
  }
  Routine Until() {
    co_await WaitUntil{[this] { return flag; }};
    ++untilHits;
  }
  Routine Fixed() {
    for (int i = 0; i < 3; ++i) {
      co_await WaitForFixedUpdate{};
      ++fixedHits;
    }
  }
  Routine Child() {
    co_await WaitForSeconds{0.2f};
    ++nested;
  }
  Routine Parent() {
    co_await Child();
    co_await Child();
    nested += 10;
  }
  Routine RealChild() {
    co_await WaitForSecondsRealtime{0.25f};
    ++realSteps;
  }
  Routine RealParent() { co_await RealChild(); }
};
REFLECT(Waiter, flag);

using RoutineTest = CoreFixture;

struct ScaleCase {
  float scale;
  int gameSteps;  // after 1 s of real time at 60 fps
  int invokes;
};

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
  for (ScaleCase c : {ScaleCase{1.0f, 3, 1}, ScaleCase{0.0f, 0, 0}, ScaleCase{0.001f, 0, 0}}) {
    Runtime local;
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->GameTime());
    w->StartCoroutine(w->RealTime());
    int invoked = 0;
    w->Invoke("later", 0.5f, [&] { ++invoked; });
    Time::timeScale(c.scale);
    local.Advance(1.0);
    EXPECT_EQ(w->gameSteps, c.gameSteps) << "scale " << c.scale;
    // Each 0.1 s wait ends on the first frame at or after it, so at 60 fps a period is 7 frames.
    EXPECT_EQ(w->realSteps, 8) << "scale " << c.scale;
    EXPECT_EQ(invoked, c.invokes) << "scale " << c.scale;
  }
}

TEST_F(RoutineTest, WaitsOfEveryKind) {
  Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Frames());
  w->StartCoroutine(w->Until());
  w->StartCoroutine(w->Fixed());
  auto parent = w->StartCoroutine(w->Parent());
  rt->RunFrame(0.1);  // 5 fixed steps
  EXPECT_EQ(w->frames, 1);
  EXPECT_EQ(w->fixedHits, 3);
  EXPECT_EQ(w->untilHits, 0);
  EXPECT_EQ(w->nested, 0);
  w->flag = true;
  rt->RunFrame(0.1);
  EXPECT_EQ(w->untilHits, 1);
  EXPECT_EQ(w->nested, 1) << "the first child ends after 0.2 s";
  EXPECT_TRUE(parent.running());
  rt->Advance(0.5);
  EXPECT_EQ(w->nested, 12);
  EXPECT_EQ(parent.state(), RoutineState::Finished);
}

TEST_F(RoutineTest, StoppedByDeactivationDestroyAndStopAll) {
  Waiter* a = GameObject::Create("a")->AddComponent<Waiter>();
  Waiter* b = GameObject::Create("b")->AddComponent<Waiter>();
  Waiter* c = GameObject::Create("c")->AddComponent<Waiter>();
  auto ha = a->StartCoroutine(a->Frames());
  b->StartCoroutine(b->Frames());
  c->StartCoroutine(c->Frames());
  rt->RunFrame(0.016);
  a->gameObject().SetActive(false);
  Destroy(&b->gameObject());
  c->StopAllCoroutines();
  rt->RunFrame(0.016);
  rt->RunFrame(0.016);
  a->gameObject().SetActive(true);
  rt->RunFrame(0.016);
  EXPECT_EQ(a->frames, 1) << "a stopped routine never resumes, even when the object comes back";
  EXPECT_EQ(c->frames, 1);
  EXPECT_EQ(ha.state(), RoutineState::Stopped);
}

TEST_F(RoutineTest, EndedRoutinesAreNotRememberedWithoutEnd) {
  Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
  RoutineHandle finished, stopped;
  for (int i = 0; i < 3000; ++i) {
    finished = w->StartCoroutine(w->Until());  // ends at the next frame: flag is set below
    stopped = w->StartCoroutine(w->Frames());
    w->StopCoroutine(stopped);
    w->flag = true;
    rt->RunFrame(0.016);
    w->flag = false;
  }
  EXPECT_EQ(w->untilHits, 3000);
  EXPECT_EQ(finished.state(), RoutineState::Finished);
  EXPECT_EQ(stopped.state(), RoutineState::Stopped) << "the latest stops are still told apart";
  EXPECT_LE(detail::RememberedRoutineEnds(), 1024u) << "a long session must not keep every routine it ran";
}

TEST_F(RoutineTest, InvokeScheduledWhileDrainingRunsNextFrameAndCancelWorks) {
  Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
  std::vector<std::string> order;
  w->Invoke("a", 0.0f, [&] {
    order.push_back("a");
    w->Invoke("b", 0.0f, [&] { order.push_back("b"); });
  });
  w->Invoke("c", 0.0f, [&] { order.push_back("c"); });
  w->CancelInvoke("c");
  EXPECT_FALSE(w->IsInvoking("c"));
  rt->RunFrame(0.016);
  EXPECT_EQ(order, std::vector<std::string>{"a"});
  rt->RunFrame(0.016);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTest, DelayedDestroyUsesGameTime) {
  GameObject* g = GameObject::Create("g");
  Ref<GameObject> r(g);
  Destroy(g, 1.0f);
  Time::timeScale(0);
  rt->Advance(2.0);
  EXPECT_TRUE(r);
  Time::timeScale(1);
  rt->Advance(1.1);
  EXPECT_FALSE(r);
}

// The window loop sleeps between frames until the next real-time wait is due (a loading bar's step), no longer.
TEST_F(RoutineTest, TheNextRealTimeWaitIsKnownToTheFrameLoop) {
  const double none = rt->SecondsUntilDue();
  EXPECT_TRUE(std::isinf(none)) << none;
  Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->GameTime());  // game time and frame waits are no real-time deadline
  w->StartCoroutine(w->Frames());
  rt->RunFrame(0.01);
  EXPECT_TRUE(std::isinf(rt->SecondsUntilDue()));

  w->StartCoroutine(w->RealParent());  // waits 0.25 s inside a nested routine
  EXPECT_NEAR(rt->SecondsUntilDue(), 0.25, 1e-6);
  w->StartCoroutine(w->RealTime());  // 0.1 s steps: the sooner one counts
  EXPECT_NEAR(rt->SecondsUntilDue(), 0.1, 1e-6);
  rt->RunFrame(0.04);
  EXPECT_NEAR(rt->SecondsUntilDue(), 0.06, 1e-6) << "measured from the start of the last frame";
  Time::timeScale(0);  // a paused game still has its real-time steps
  rt->RunFrame(0.07);  // past the step: it ran, and its next wait counts from this frame
  EXPECT_EQ(w->realSteps, 1);
  EXPECT_NEAR(rt->SecondsUntilDue(), 0.1, 1e-6);
  rt->RunFrame(0.2);  // both due in this frame: nothing waits on real time any more but the next step
  EXPECT_EQ(w->realSteps, 3);
  EXPECT_NEAR(rt->SecondsUntilDue(), 0.1, 1e-6);
}

}  // namespace
}  // namespace engine
