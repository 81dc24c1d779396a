// Rigid bodies: integration, settings, forces, kinematic bodies and teleports (engine/physics/rigidbody.*).
#include "engine/physics/rigidbody.h"

#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

TEST_F(PhysicsFixture, FreeFallFollowsGravityAndWritesTheTransform) {
  GameObject* ball = Ball("Ball", {0, 100, 0});
  Seconds(1.0);
  // Semi-implicit Euler over 50 steps of 0.02 s: y = y0 − g·dt²·n(n+1)/2.
  float expected = 100.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
  // The sum gives a drop of 5.003 m, against 4.905 m for exact free fall. The tolerance is small
  // enough to tell the two apart, so this pins down the integration scheme and the step length.
  EXPECT_NEAR(ball->transform().position().y, expected, 1e-3f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsFixture, SettingsTakeEffectAtTheNextStep) {
  Physics::gravity = {0, 0, 0};
  GameObject* ball = Ball("Ball", {0, 0, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->velocity({10, 0, 0});  // before the body exists: handed over when it is created
  Step();
  EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-4f);
  // Both switches are plain fields read by the step. World gravity is on again during the next ten
  // steps, so a velocity of 0 shows that the body's own switch is obeyed.
  rb->useGravity = false;
  Physics::gravity = {0, -9.81f, 0};
  Step(10);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
  rb->useGravity = true;
  Step(10);
  // Ten steps of gravity give about -1.96 m/s.
  EXPECT_LT(rb->velocity().y, -1.0f);
  rb->drag = 1.0f;
  Physics::gravity = {0, 0, 0};
  // Setting the velocity also wipes out the fall gained above, so drag starts from a clean 10 m/s.
  rb->velocity({10, 0, 0});
  Seconds(1.0);
  // "v /= 1 + drag·dt" each step: 10 / 1.02^50.
  EXPECT_NEAR(rb->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.05f);
}

TEST_F(PhysicsFixture, ForceModesTable) {
  Physics::gravity = {0, 0, 0};
  struct Case {
    ForceMode mode;
    // Force and Impulse are divided by the mass; Force and Acceleration are multiplied by the step
    // time. The four rows come to 0.1, 0.2, 5 and 10 m/s.
    float expectedDv;  // after one step, 10 units on a 2 kg body
  } cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    GameObject* g = Ball("B", {0, 0, 0}, 0.5f, 2.0f);
    auto* rb = g->GetComponent<Rigidbody>();
    // Lets the body come into being first, so the next step shows the push alone.
    Step();
    rb->AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f) << "mode " << static_cast<int>(c.mode);
    // The next case puts its ball in the same place, so this one has to be gone before then or the
    // two would overlap and push each other.
    Destroy(g);
    Step();
  }
}

TEST_F(PhysicsFixture, ForceOffCentreSpinsTheBody) {
  Physics::gravity = {0, 0, 0};
  GameObject* g = Ball("B", {0, 0, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  Step();
  // The point is 1 m from the centre of a ball of radius 0.5: it need not lie on the body. The
  // lever arm is what turns the push into spin about y.
  rb->AddForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
  Step();
  // The linear change is the same as for a push through the centre: 10 on 1 kg gives 10 m/s.
  EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);
  EXPECT_GT(std::fabs(rb->angularVelocity().y), 1.0f);
}

TEST_F(PhysicsFixture, MaxAngularVelocityClampsSpin) {
  Physics::gravity = {0, 0, 0};
  GameObject* g = Ball("B", {0, 0, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->maxAngularVelocity = 3.0f;
  Step();
  // The limit was set before the body existed and the spin after it, and the limit still has to
  // hold.
  rb->angularVelocity({0, 50, 0});
  Step();
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 3.0f, 1e-3f);
}

TEST_F(PhysicsFixture, ConstraintsFreezeAxes) {
  GameObject* g = Ball("B", {0, 10, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  // Gravity stays on in this test, so the frozen axis has to resist a real pull while x remains
  // free.
  rb->constraints = RigidbodyConstraints::FreezePositionY;
  rb->velocity({1, 0, 0});
  Seconds(1.0);
  EXPECT_NEAR(g->transform().position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(g->transform().position().x, 1.0f, 0.05f);
}

TEST_F(PhysicsFixture, ExplosionPushesAwayAndFadesWithDistance) {
  Physics::gravity = {0, 0, 0};
  GameObject* near = Ball("Near", {2, 0, 0});
  GameObject* far = Ball("Far", {8, 0, 0});
  GameObject* out = Ball("Out", {0, 0, 30});
  Step();
  for (GameObject* g : {near, far, out})
    g->GetComponent<Rigidbody>()->AddExplosionForce(100, {0, 0, 0}, 20, 0, ForceMode::Impulse);
  Step();
  Vector3 vn = near->GetComponent<Rigidbody>()->velocity();
  Vector3 vf = far->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(vn.x, 0);
  EXPECT_GT(vf.x, 0);
  // The far ball's nearest point is 7.5 m away, so it gets 100 * (1 - 7.5 / 20) = 62.5 against
  // 92.5 for the near one.
  EXPECT_GT(vn.magnitude(), vf.magnitude()) << "nearer means harder";
  // Nearest point of the near ball's bounds is 1.5 m away: 100·(1 − 1.5/20) on 1 kg.
  EXPECT_NEAR(vn.magnitude(), 100.0f * (1.0f - 1.5f / 20.0f), 0.5f);
  EXPECT_EQ(out->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f) << "beyond the radius nothing moves";

  GameObject* lifted = Ball("Lifted", {4, 0, 0});
  Step();
  // The blast centre is level with the ball, so without the modifier of 3 the push would run along
  // x and have no upward part.
  lifted->GetComponent<Rigidbody>()->AddExplosionForce(100, {0, 0, 0}, 20, 3, ForceMode::Impulse);
  Step();
  EXPECT_GT(lifted->GetComponent<Rigidbody>()->velocity().y, 10.0f) << "the upward modifier lifts";
}

TEST_F(PhysicsFixture, KinematicFreezesWhereItStandsAndPushesOthers) {
  Ground();
  GameObject* car = Make("Car", {0, 0.5f, 0});
  Box(car, {2, 1, 4});
  auto* rb = Body(car, 1000);
  Seconds(0.5);
  rb->velocity({0, 0, 10});
  Seconds(0.5);
  float zAtFreeze = car->transform().position().z;
  rb->isKinematic = true;
  Seconds(1.0);
  // One step at 10 m/s covers 0.2 m, so the margin allows the step in progress and no second one.
  EXPECT_NEAR(car->transform().position().z, zAtFreeze, 0.25f) << "frozen within the step it was asked in";
  EXPECT_EQ(rb->velocity().magnitude(), 0.0f);
  // A kinematic body moved by its Transform shoves a dynamic one out of the way.
  GameObject* box = Make("Box", {0, 0.5f, zAtFreeze + 3});
  Box(box, {1, 1, 1});
  Body(box, 10);
  Seconds(0.5);
  for (int i = 0; i < 50; ++i) {
    // 0.1 m a step is 5 m/s, and the 50 steps carry the car 5 m.
    rb->MovePosition(car->transform().position() + Vector3{0, 0, 0.1f});
    Step();
  }
  // The car's front starts 2 m ahead of its centre and ends about 7 m past the freeze point. A box
  // that was really pushed is therefore well beyond 5.
  EXPECT_GT(box->transform().position().z, zAtFreeze + 5.0f);
  rb->isKinematic = false;
  Seconds(0.5);
  EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f) << "dynamic again: it rests on the ground";
}

TEST_F(PhysicsFixture, MovingTheTransformTeleportsAndKeepsVelocity) {
  Physics::gravity = {0, 0, 0};
  GameObject* g = Ball("B", {0, 0, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->velocity({0, 0, 5});
  Step(5);
  g->transform().position({100, 0, 0});
  Step();
  EXPECT_NEAR(g->transform().position().x, 100.0f, 1e-4f);
  // The teleport also puts z back to 0, dropping the 0.5 m covered so far. One step at 5 m/s then
  // adds 0.1, which shows that the velocity survived.
  EXPECT_NEAR(g->transform().position().z, 0.1f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 100.0f, 1e-4f);
}

TEST_F(PhysicsFixture, CentreOfMassIsInTheObjectFrame) {
  Physics::gravity = {0, 0, 0};
  GameObject* g = Make("Bar", {0, 0, 0});
  Box(g, {4, 0.2f, 0.2f});
  auto* rb = Body(g, 1);
  rb->centerOfMass = {1, 0, 0};
  // Any angular drag would slow the spin and leave the half turn short.
  rb->angularDrag = 0;
  Step();
  EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f);
  rb->angularVelocity({0, 1, 0});
  Seconds(Mathf::PI);  // half a turn about the centre of mass
  // The origin starts 1 m to the left of the pivot at x = 1 and ends 1 m to its right, at x = 2.
  // Turning about the origin would have left it at 0.
  EXPECT_NEAR(g->transform().position().x, 2.0f, 0.02f);
}

TEST_F(PhysicsFixture, DestroyedBodiesLeaveTheWorld) {
  Ground();
  GameObject* a = Ball("A", {0, 3, 0});
  Seconds(0.2);
  EXPECT_EQ(PhysicsSystem::Get().stats().dynamicBodies, 1);
  Destroy(a);
  Step();
  // The first step still runs with the object, which goes at the end of that frame. The second one
  // counts the world without it.
  Step();
  EXPECT_EQ(PhysicsSystem::Get().stats().dynamicBodies, 0);
  EXPECT_EQ(PhysicsSystem::Get().stats().staticColliders, 1);
}

TEST_F(PhysicsFixture, ABodySwitchedOffAndOnAgainStartsAtRestWhereItStands) {
  Physics::gravity = {0, 0, 0};
  GameObject* g = Ball("Car", {0, 0, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->velocity({0, 0, 10});
  Step(10);
  g->SetActive(false);
  Step(10);
  EXPECT_NEAR(g->transform().position().z, 2.0f, 1e-3f) << "an inactive body does not move";
  // Placing it here sets z back to 0. Had the old 10 m/s been kept, the ten steps after switching
  // on would carry it to z = 2 again.
  g->transform().position({5, 0, 0});  // placed somewhere else meanwhile (a car swap)
  g->SetActive(true);
  Step(10);
  EXPECT_NEAR(g->transform().position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(g->transform().position().z, 0.0f, 1e-4f);
  EXPECT_EQ(rb->velocity().magnitude(), 0.0f);
}

TEST_F(PhysicsFixture, RemovingTheRigidbodyLeavesItsCollidersStatic) {
  GameObject* g = Ball("Ball", {0, 10, 0});
  GameObject* wheelObj = Make("Wheel", {0, 0, 0}, &g->transform());
  wheelObj->AddComponent<WheelCollider>();
  Step(20);
  float y = g->transform().position().y;
  EXPECT_LT(y, 10.0f);
  Destroy(g->GetComponent<Rigidbody>());
  Step();  // the component goes at the end of this frame
  // Read again because the ball may still fall during the frame in which its body is removed.
  y = g->transform().position().y;
  Step(20);
  EXPECT_EQ(g->transform().position().y, y) << "no body: it stays where it was";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider.get(), g->GetComponent<SphereCollider>()) << "and still collides, as a static collider";
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_EQ(PhysicsSystem::Get().stats().wheels, 0) << "a wheel without a body does nothing";
}

TEST_F(PhysicsFixture, SleepingBodiesWakeWhenPushed) {
  Ground();
  GameObject* a = Ball("A", {0, 0.5f, 0});
  auto* rb = a->GetComponent<Rigidbody>();
  Seconds(4.0);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  // Checked without a step in between: the push itself wakes the body.
  EXPECT_FALSE(rb->IsSleeping());
  Seconds(0.5);
  EXPECT_GT(a->transform().position().z, 1.0f);
}

}  // namespace
}  // namespace engine
