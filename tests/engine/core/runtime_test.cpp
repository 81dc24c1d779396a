// The runtime's systems: they run by their order (ties in the order they came), and the teardown never hands a
// system a destroyed one; and when the next frame is due for a loop that sleeps between frames.
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

template <int Order, char Name>
struct Ordered : RuntimeSystem {
  int order() const override { return Order; }
  void OnEndOfFrame() override { g_calls.push_back(std::string(1, Name)); }
};

std::set<const void*> g_liveFirsts;
struct First : RuntimeSystem {
  First() { g_liveFirsts.insert(this); }
  ~First() override { g_liveFirsts.erase(this); }
  int order() const override { return 0; }
};
// Looks the first system up while it is itself destroyed, as the renderer does with the world it draws.
struct LooksBackWhenDestroyed : RuntimeSystem {
  int order() const override { return 1; }
  bool* sawDestroyed = nullptr;
  ~LooksBackWhenDestroyed() override {
    if (First* f = Runtime::Current().FindSystem<First>()) *sawDestroyed = !g_liveFirsts.contains(f);
  }
};

class RuntimeTest : public CoreFixture {};

TEST_F(RuntimeTest, SystemsRunByOrderAndTiesKeepTheirArrival) {
  g_calls.clear();
  rt->System<Ordered<5, 'c'>>();
  rt->System<Ordered<1, 'a'>>();
  rt->System<Ordered<5, 'd'>>();
  rt->System<Ordered<1, 'b'>>();
  rt->System<Ordered<-3, 'z'>>();
  rt->RunFrame(0.016);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"z", "a", "b", "c", "d"}));
}

TEST_F(RuntimeTest, ATeardownNeverHandsOutADestroyedSystem) {
  bool sawDestroyed = false;
  {
    Runtime other;
    other.System<First>();
    other.System<LooksBackWhenDestroyed>().sawDestroyed = &sawDestroyed;
  }
  EXPECT_FALSE(sawDestroyed);
}

// A window loop that sleeps between frames runs the frame after a scene load at once: it shows the new scene.
TEST_F(RuntimeTest, AFrameThatBuiltASceneHasTheNextOneDueAtOnce) {
  MakeAssets({{"scenes/Hub.json", R"({"objects":[{"name":"Panel"}]})"}});
  rt->RunFrame(0.016);
  EXPECT_TRUE(std::isinf(rt->SecondsUntilDue())) << "nothing waits";
  ASSERT_TRUE(SceneManager::LoadScene("Hub"));
  EXPECT_TRUE(std::isinf(rt->SecondsUntilDue())) << "a load asked for waits for the end of its frame";
  rt->RunFrame(0.016);
  EXPECT_EQ(rt->SecondsUntilDue(), 0);
  rt->RunFrame(0.016);
  EXPECT_TRUE(std::isinf(rt->SecondsUntilDue())) << "only the first frame of the new scene";
}

}  // namespace
}  // namespace engine
