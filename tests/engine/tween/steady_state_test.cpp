// The per-frame pass allocates nothing once every tween has started.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/tween/tween_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Address sanitizer builds keep their own allocator: the count is taken in ordinary builds only.
#if !defined(__SANITIZE_ADDRESS__)
#define VAULTER_COUNT_ALLOCATIONS 1

// Counting replacements of the global allocation functions (malloc/free underneath, as the defaults are).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

using SteadyStateTest = TweenFixture;

TEST_F(SteadyStateTest, RunningTweensAndSequencesAllocateNothingPerFrame) {
#if !defined(VAULTER_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
  std::vector<Probe> probes(64);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 16; ++i) objects.push_back(GameObject::Create("T" + std::to_string(i)));
  g_counting = true;  // from the tweens' creation on, so the counter is seen to count
  for (int i = 0; i < 32; ++i) probes[i].To(1, 5).SetLoops(-1, LoopType::Yoyo).SetUpdate(i % 2 == 0);
  for (int i = 0; i < 16; ++i) {
    Transform& t = objects[i]->transform();
    Sequence s = Sequence::Create();
    s.Append(DOScale(t, 2.0f, 0.5f)).Join(DOLocalRotate(t, {0, 0, 90}, 0.5f)).AppendCallback([] {});
    s.Append(probes[32 + i].To(3, 0.5f).SetEase(Ease::OutBounce)).SetLoops(-1, LoopType::Restart);
  }
  Frames(3);  // everything has started (start values read, sequences ordered)
  g_counting = false;
  EXPECT_GT(g_allocations.load(), 0) << "the counter sees the tweens' creation";
  TweenManager& m = rt->System<TweenManager>();
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 200; ++i) m.Update(1.0f / 60, 1.0f / 60);  // across many loop boundaries
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(Tween::ActiveCount(), 48);
}

}  // namespace
}  // namespace engine
