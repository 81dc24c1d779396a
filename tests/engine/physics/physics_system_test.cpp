// The physics system: stepping, stats and determinism (engine/physics/physics_system.*).
#include "engine/physics/physics_system.h"

#include <cstring>

#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

// Builds one object of each kind that the stats tell apart, so a body or collider put in the wrong
// bucket shows up as a count that is not 1.
TEST_F(PhysicsFixture, StatsCountWhatTheWorldHolds) {
  Ground();
  Ball("A", {0, 3, 0});
  GameObject* k = Ball("K", {5, 3, 0});
  // Switching K to kinematic before the step moves it out of the dynamic count, which leaves A
  // alone there.
  k->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* t = Make("T", {0, 0, 10});
  Box(t, {1, 1, 1}, true);
  // The wheel hangs under A because a wheel counts only with a body above it.
  GameObject* w = Make("W", {0, 0, 0}, &Objects::Find("A")->transform());
  w->AddComponent<WheelCollider>();
  Step();
  auto s = PhysicsSystem::Get().stats();
  EXPECT_EQ(s.dynamicBodies, 1);
  EXPECT_EQ(s.kinematicBodies, 1);
  EXPECT_EQ(s.staticColliders, 1);
  EXPECT_EQ(s.triggers, 1);
  EXPECT_EQ(s.wheels, 1);
  EXPECT_EQ(s.steps, 1);
  Time::timeScale(0);
  Step(5);
  EXPECT_EQ(PhysicsSystem::Get().stats().steps, 1) << "no game time, no physics steps";
}

// A pile of boxes knocked over by a rolling ball and a driven wheeled cart: plenty of contacts.
std::vector<float> RunScene() {
  // The runtime is local, so each call builds its own world and nothing of the first run is alive
  // in the second.
  Runtime rt;
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().position({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
  for (int i = 0; i < 12; ++i) {
    GameObject* b = GameObject::Create("Box");
    // Three columns and four rows: i / 3 is integer division, so i = 7 gives x = 1.01 and y = 0.5
    // + 2 = 2.5.
    b->transform().position({(i % 3) * 1.01f, 0.5f + (i / 3) * 1.0f, 8});
    b->AddComponent<BoxCollider>();
    b->AddComponent<Rigidbody>()->mass = 5;
  }
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().position({1, 0.5f, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>()->velocity({0.2f, 0, 9});
  GameObject* cart = GameObject::Create("Cart");
  cart->transform().position({-4, 0.6f, 0});
  cart->AddComponent<BoxCollider>()->size = {1.4f, 0.4f, 2.4f};
  cart->AddComponent<Rigidbody>()->mass = 300;
  std::vector<WheelCollider*> wheels;
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create("Wheel");
    w->transform().SetParent(&cart->transform(), false);
    // Even i is left and i below 2 is front, so wheels 2 and 3 are the rear pair driven below.
    w->transform().localPosition({i % 2 ? 0.7f : -0.7f, 0, i < 2 ? 1.0f : -1.0f});
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.3f;
    wc->suspensionSpring.spring = 12000;
    wc->suspensionSpring.damper = 1500;
    wheels.push_back(wc);
  }
  std::vector<float> out;
  for (int step = 0; step < 400; ++step) {
    for (int i = 0; i < 4; ++i) {
      // The rear wheels drive for 250 steps (5 s), all four coast for 50, then brake for the last
      // 100, while the front pair steers in a sine of about 126 steps.
      wheels[i]->motorTorque = (i >= 2 && step < 250) ? 150.0f : 0.0f;
      wheels[i]->steerAngle = i < 2 ? 15.0f * std::sin(step * 0.05f) : 0.0f;
      wheels[i]->brakeTorque = step >= 300 ? 400.0f : 0.0f;
    }
    rt.RunFrame(0.02);
  }
  for (GameObject* g : Objects::All()) {
    Vector3 p = g->transform().position();
    Quaternion q = g->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminism, SameInputsSameResultBitForBit) {
  Debug::SetEchoToStderr(false);
  std::vector<float> a = RunScene();
  std::vector<float> b = RunScene();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 50u);
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as different here.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // It really moved: the pile was knocked about.
  bool moved = false;
  for (size_t i = 0; i + 6 < a.size(); i += 7) moved = moved || std::fabs(a[i + 2] - 8.0f) > 0.5f;
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace engine
