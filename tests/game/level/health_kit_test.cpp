// Health pick-ups: +30 up to 100, once per pass however many colliders the car has, back 8 s later.
#include "game/level/health_kit.h"

#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Sends cars through a kit at z = 20 and reads the HUD's health. A taken kit hides its Inner child
// and switches its collider off, and both come back together, so the tests watch these two for the
// kit's state.
class HealthKitTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    MakeLevel();
    MakeHud();
    engine::GameObject* g = engine::GameObject::Create("HealthKit");
    g->layer(2);
    g->transform().position({0, 1, 20});
    auto* capsule = g->AddComponent<engine::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = 1.5f;
    capsule->height = 3;
    inner = engine::GameObject::Create("Inner");
    inner->transform().SetParent(&g->transform(), false);
    kit = g->AddComponent<HealthKit>();
    kit->Inner = inner;
    kit->capCollider = capsule;
  }
  /// A car through the kit: placed before it, sliding along +Z; returns when it is past.
  void DriveThrough() {
    // From z = 10 at 20 a second the car meets the kit after about half a second and is past z =
    // 30 after one.
    engine::CarController* car = MakeCar("Car" + std::to_string(++cars), {0, 0.5f, 10}, {0, 0, 20});
    RunFor([&] { return car->transform().position().z > 30; }, 3);
    engine::Destroy(&car->gameObject());
    Frame();
  }
  HealthKit* kit = nullptr;
  engine::GameObject* inner = nullptr;
  int cars = 0;
};

TEST_F(HealthKitTest, AtFullHealthItStaysAtAHundredAndTheKitComesBackEightSecondsLater) {
  MakeCar("Car", {0, 0.5f, 10}, {0, 0, 20});
  ASSERT_TRUE(RunFor([&] { return !inner->activeSelf(); }, 2));
  const float takenAt = engine::Time::time();
  EXPECT_EQ(hud->currentHealth, 100);
  EXPECT_FALSE(kit->capCollider->enabled());
  // The waits to 7.9 s and 8.1 s after the pick-up bracket the 8 s return.
  RunFor([&] { return engine::Time::time() - takenAt >= 7.9f; }, 9);
  EXPECT_FALSE(inner->activeSelf());
  EXPECT_FALSE(kit->capCollider->enabled());
  RunFor([&] { return engine::Time::time() - takenAt >= 8.1f; }, 1);
  EXPECT_TRUE(inner->activeSelf());
  EXPECT_TRUE(kit->capCollider->enabled());
}

TEST_F(HealthKitTest, ACarWithTwoCollidersTakesThirtyOnceAndTheKitWorksAgainAfterItsReturn) {
  // Starting at 40 tells the cases apart: one pick-up gives 70, one for each collider would give
  // 100.
  hud->currentHealth = 40;
  DriveThrough();
  EXPECT_EQ(hud->currentHealth, 70);
  Run(8.5);
  ASSERT_TRUE(inner->activeSelf());
  DriveThrough();
  EXPECT_EQ(hud->currentHealth, 100);
}

TEST_F(HealthKitTest, OnlyThePlayersCarPicksItUp) {
  hud->currentHealth = 40;
  engine::GameObject* rock = engine::GameObject::Create("Rock");
  // At 10 a second for 2 s the rock goes from z = 12 to about 32, right through the kit; without
  // gravity it stays at the kit's height.
  rock->transform().position({0, 1, 12});
  rock->AddComponent<engine::Rigidbody>()->useGravity = false;
  rock->AddComponent<engine::SphereCollider>();
  rock->GetComponent<engine::Rigidbody>()->velocity({0, 0, 10});
  Run(2);
  EXPECT_EQ(hud->currentHealth, 40);
  EXPECT_TRUE(inner->activeSelf());
}

}  // namespace
}  // namespace game::testing
