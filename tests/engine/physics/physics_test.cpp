// Ray casts, the layer matrix and contact events (engine/physics/physics.*).
#include "engine/physics/physics.h"

#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

class RaycastTest : public PhysicsFixture {
 protected:
  // A column of things under a ray from y = 10 straight down:
  //   "High" box on layer 9, top at y = 6;  "Trigger" box, top at y = 4;  "Ground", top at y = 0.
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground();
    GameObject* high = Make("High", {0, 5.5f, 0});
    // The layer is set before the box is added, so rays cast without a step already find it on
    // layer 9; a later change has to wait for the next step.
    high->layer(9);
    Box(high, {1, 1, 1});
    GameObject* trig = Make("Trigger", {0, 3.5f, 0});
    Box(trig, {1, 1, 1}, true);
  }
  // Casts from y = 10 straight down and names the nearest hit. A miss gives an empty string and a
  // hit without a collider gives "?", so the two cannot be confused. The distance is written only
  // on a hit.
  std::string FirstHit(int mask, QueryTriggerInteraction q, float* distance = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, mask, q)) return "";
    if (distance) *distance = hit.distance;
    return hit.collider ? hit.collider->gameObject().name() : "?";
  }
};

TEST_F(RaycastTest, RespectsLayerMasksAndTriggerFiltering) {
  const int all = Physics::AllLayers;
  // All bits but bit 9, which hides "High" and leaves "Trigger" and "Ground" to be told apart by
  // the trigger setting.
  const int noNine = ~(1 << 9);
  // The global flag decides only under UseGlobal. The Ignore and Collide rows with noNine set it
  // to the opposite of the query's own choice, to show that the explicit choice wins. The last two
  // rows use masks that match no object, so the ray finds nothing.
  struct Case {
    int mask;
    QueryTriggerInteraction q;
    bool globalHitsTriggers;
    const char* expected;
  } cases[] = {
      {all, QueryTriggerInteraction::UseGlobal, true, "High"},
      {noNine, QueryTriggerInteraction::UseGlobal, true, "Trigger"},
      {noNine, QueryTriggerInteraction::UseGlobal, false, "Ground"},
      {noNine, QueryTriggerInteraction::Ignore, true, "Ground"},
      {noNine, QueryTriggerInteraction::Collide, false, "Trigger"},
      {1 << 9, QueryTriggerInteraction::Collide, true, "High"},
      {1 << 12, QueryTriggerInteraction::Collide, true, ""},
      {0, QueryTriggerInteraction::Collide, true, ""},
  };
  for (const Case& c : cases) {
    Physics::queriesHitTriggers = c.globalHitsTriggers;
    EXPECT_EQ(FirstHit(c.mask, c.q), c.expected) << "mask " << std::hex << c.mask << " q " << static_cast<int>(c.q)
                                                << " global " << c.globalHitsTriggers;
  }
}

TEST_F(RaycastTest, ReportsPointNormalAndDistance) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -2, 0}, hit));  // the direction need not be normalised
  EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);
  // World units: 10 - 6 = 4, although the direction has length 2. Counted in multiples of the
  // direction it would come out as 2.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // "High" is a collider without a body, so the hit has a collider but no rigidbody.
  EXPECT_FALSE(hit.rigidbody);
  // The ray ends at y = 10 - 3.5 = 6.5, half a metre above the box.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 3.5f)) << "max distance ends the ray above the box";
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, hit)) << "no direction, no ray";
}

TEST_F(RaycastTest, DefaultMaskSkipsIgnoreRaycastLayer) {
  Objects::Find("High")->layer(Physics::IgnoreRaycastLayer);
  Step();  // layer changes are picked up by the next step
  // The default mask leaves out "High" on its new layer and Ignore passes through "Trigger", so
  // the ray reaches the ground.
  EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore), "Ground");
}

TEST_F(RaycastTest, SeesAddedAndDisabledCollidersAtOnce) {
  // The world has stepped once before the changes below, and no step runs between them and the
  // rays. The queries themselves must therefore notice an added box, a disabled component and a
  // deactivated object.
  Step();
  GameObject* top = Make("Top", {0, 8, 0});
  Box(top, {1, 1, 1});
  EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Ignore), "Top");
  top->GetComponent<BoxCollider>()->enabled(false);
  EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Ignore), "High");
  Objects::Find("High")->SetActive(false);
  EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Ignore), "Ground");
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  // SetUp creates the ground first, so the expected order cannot come from creation order. It
  // follows the distances 4, 6 and 10.
  auto hits = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"High", "Trigger", "Ground"}));
}

// A car's sensor fan: each ray finds what RaycastAll finds first outside the car itself, and -1 where it meets
// nothing (triggers, other layers, beyond its length).
TEST_F(PhysicsFixture, ARayFanSeesWhatRaycastAllSeesOutsideTheCarItself) {
  Ground();
  GameObject* car = Make("Car", {0, 1, 0});
  car->layer(9);
  Body(car, 1000)->isKinematic = true;
  // A child's position is relative to its parent: the nose stands at (0, 1, 2) in the world, with
  // its near face at z = 1.5, in the way of the forward rays.
  GameObject* nose = Make("Nose", {0, 0, 2}, &car->transform());
  nose->layer(9);
  Box(nose, {2, 1, 1});
  GameObject* ahead = Make("Ahead", {0, 1, 10});  // 9.5 m in front of the ray's origin
  ahead->layer(9);
  Box(ahead, {2, 1, 1});
  GameObject* right = Make("Right", {3, 1, 0});
  right->layer(9);
  Box(right, {1, 1, 4});
  GameObject* zone = Make("Zone", {-3, 1, 0});  // a trigger on the left
  zone->layer(9);
  Box(zone, {1, 1, 4}, true);
  GameObject* wall = Make("Wall", {0, 1, -6});  // behind, on another layer
  Box(wall, {4, 1, 1});
  Step();
  const Vector3 origin{0, 1, 0};
  // Ray 1 repeats ray 0 with a direction twice as long and must report the same 9.5. Ray 5 repeats
  // it with length 5, which ends short of "Ahead" and gives -1. Rays 3 and 4 point at the trigger
  // and at the wall on the other layer.
  const Vector3 dirs[] = {{0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
  const float lengths[] = {20, 20, 20, 20, 20, 5};
  const float expected[] = {9.5f, 9.5f, 2.5f, -1, -1, -1};
  float got[6];
  // One result per ray goes into got, in the order of dirs. Passing the car's transform leaves out
  // the nose as well, since the nose's root is the car.
  Physics::RaycastFan(origin, dirs, lengths, 1 << 9, QueryTriggerInteraction::Ignore, &car->transform(), got);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("ray " + std::to_string(i));
    EXPECT_NEAR(got[i], expected[i], 1e-4f);
    // The same as the first hit of RaycastAll that is not part of the car.
    float all = -1;
    // RaycastAll sorts by distance, so the first hit with another root is the nearest one. For ray
    // 0 the loop skips the nose at 1.5 and stops at "Ahead" at 9.5.
    for (const RaycastHit& h : Physics::RaycastAll(origin, dirs[i], lengths[i], 1 << 9, QueryTriggerInteraction::Ignore))
      if (h.transform() && h.transform()->root() != &car->transform()) {
        all = h.distance;
        break;
      }
    EXPECT_FLOAT_EQ(got[i], all);
  }
  // Seen from the nose's own root nothing is excluded: the nose is in the way of the first ray.
  Physics::RaycastFan(origin, dirs, lengths, 1 << 9, QueryTriggerInteraction::Ignore, nullptr, got);
  // The nose's near face: 2 - 0.5 = 1.5.
  EXPECT_NEAR(got[0], 1.5f, 1e-4f);
  // Triggers count when asked for.
  Physics::RaycastFan(origin, dirs, lengths, 1 << 9, QueryTriggerInteraction::Collide, &car->transform(), got);
  // The zone's face lies at x = -3 + 0.5 = -2.5, so ray 3 now hits at 2.5 where it gave -1 before.
  EXPECT_NEAR(got[3], 2.5f, 1e-4f);
}

// The body sits on the parent and the boxes on two children. A hit has to name the child as its
// collider and the parent's body as its rigidbody.
TEST_F(PhysicsFixture, RaycastNamesTheHitChildOfACompoundBody) {
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, 100)->isKinematic = true;
  GameObject* front = Make("Front", {0, 1, 2}, &car->transform());
  Box(front, {1, 1, 1});
  GameObject* back = Make("Back", {0, 1, -2}, &car->transform());
  back->layer(9);
  Box(back, {1, 1, 1});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, -2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Back");
  EXPECT_EQ(hit.rigidbody.get(), car->GetComponent<Rigidbody>());
  ASSERT_TRUE(Physics::Raycast({0, 5, 2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Front");
  // There is no ground in this scene, so with layer 9 masked out nothing is left under the ray.
  // The parent and "Front" are not on layer 9, so the filter must look at the child.
  EXPECT_FALSE(Physics::Raycast({0, 5, -2}, {0, -1, 0}, hit, 10, ~(1 << 9))) << "the child's own layer counts";
}

// ---- layer matrix ---------------------------------------------------------------------------------------------
TEST_F(PhysicsFixture, IgnoredLayerPairsPassThroughEachOther) {
  Ground();
  GameObject* a = Ball("A", {0, 2, 0});
  GameObject* b = Ball("B", {3, 2, 0});
  b->layer(9);
  Physics::IgnoreLayerCollision(9, 0);
  // Set as (9, 0) and read as (0, 9): the matrix is symmetric, and the pair (0, 8) stays
  // untouched.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));
  Seconds(1.5);
  EXPECT_NEAR(a->transform().position().y, 0.5f, 0.05f);
  // A rests one radius above the ground, while B falls freely for 1.5 s, about 11 m, and ends far
  // below it.
  EXPECT_LT(b->transform().position().y, -2.0f);
  // Restoring the pair stops the next one that falls.
  Physics::IgnoreLayerCollision(9, 0, false);
  // A new ball is needed because B is already under the ground.
  GameObject* c = Ball("C", {6, 2, 0});
  c->layer(9);
  Seconds(1.5);
  EXPECT_NEAR(c->transform().position().y, 0.5f, 0.05f);
}

// ---- triggers -------------------------------------------------------------------------------------------------
class TriggerPassTest : public PhysicsFixture {
 protected:
  // One probe on each side of the pair, so the tests can check that both the trigger's object and
  // the passing body's object are told.
  ContactProbe* gateProbe = nullptr;
  ContactProbe* ballProbe = nullptr;
  GameObject* ball = nullptr;
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Without gravity the ball flies along z and meets nothing but the gate.
    Physics::gravity = {0, 0, 0};
    GameObject* gate = Make("Gate", {0, 0, 10});
    Box(gate, {4, 4, 0.5f}, true);
    gateProbe = gate->AddComponent<ContactProbe>();
    ball = Ball("Ball", {0, 0, 0});
    ballProbe = ball->AddComponent<ContactProbe>();
  }
};

TEST_F(TriggerPassTest, EnterAndExitFireOnceEachOnAPassThrough) {
  // At 12 m/s the ball moves 0.24 m a step. It overlaps the gate from z = 9.25 to 10.75, about six
  // steps, so at least one stay must come between enter and exit.
  ball->GetComponent<Rigidbody>()->velocity({0, 0, 12});
  Seconds(2.0);
  ASSERT_GT(ball->transform().position().z, 20.0f) << "a trigger never stops anything";
  for (ContactProbe* p : {gateProbe, ballProbe}) {
    EXPECT_EQ(p->Count("enter"), 1);
    EXPECT_EQ(p->Count("exit"), 1);
    EXPECT_GE(p->Count("stay"), 1);
    EXPECT_EQ(p->Count("collision"), 0);
    ASSERT_FALSE(p->log.empty());
    EXPECT_EQ(p->log.front().what, "enter");
    EXPECT_EQ(p->log.back().what, "exit");
  }
  EXPECT_EQ(gateProbe->log.front().other, "Ball");
  EXPECT_EQ(ballProbe->log.front().other, "Gate");
}

TEST_F(TriggerPassTest, DisablingTheTriggerInItsEnterEndsThePairWithoutExit) {
  // The ball is still inside the gate at the next step, so a stay would follow if the pair were
  // kept. Switching the collider off must drop it silently.
  gateProbe->onEnter = [](ContactProbe& self, Collider&) { self.GetComponent<BoxCollider>()->enabled(false); };
  ball->GetComponent<Rigidbody>()->velocity({0, 0, 12});
  Seconds(2.0);
  EXPECT_EQ(gateProbe->Count("enter"), 1);
  EXPECT_EQ(gateProbe->Count("stay"), 0);
  EXPECT_EQ(gateProbe->Count("exit"), 0);
}

TEST_F(TriggerPassTest, CallbacksMayDestroyAndCreateObjects) {
  gateProbe->onEnter = [](ContactProbe&, Collider& other) {
    // Destroys one half of the pair while its enter is being delivered, then adds a new body from
    // the same callback. Neither may upset the delivery or the next step.
    Destroy(&other.gameObject());
    GameObject* spawned = GameObject::Create("Spawned");
    spawned->transform().position({0, 0, 30});
    spawned->AddComponent<SphereCollider>();
    spawned->AddComponent<Rigidbody>()->velocity({0, 0, -5});
  };
  ball->GetComponent<Rigidbody>()->velocity({0, 0, 12});
  Seconds(1.0);
  EXPECT_EQ(Objects::Find("Ball"), nullptr);
  GameObject* spawned = Objects::Find("Spawned");
  ASSERT_NE(spawned, nullptr);
  // The ball enters after about 0.78 s, which leaves some 0.2 s of the second. At 5 m/s the new
  // body covers about 1.1 m and gets just below 29.
  EXPECT_LT(spawned->transform().position().z, 29.0f) << "a body made in a callback joins the next step";
  EXPECT_EQ(gateProbe->Count("exit"), 0) << "a destroyed partner leaves without an exit";
}

TEST_F(PhysicsFixture, TriggerOnABodyMeetsStaticColliders) {
  Physics::gravity = {0, 0, 0};
  GameObject* wall = Make("Wall", {0, 0, 10});
  Box(wall, {4, 4, 0.5f});
  GameObject* car = Ball("Car", {0, 0, 0}, 0.2f);
  GameObject* sensor = Make("Sensor", {0, 0, 0}, &car->transform());
  // The sensor reaches 1.5 m ahead of the car's centre, so it touches the wall's face at z = 9.75
  // when the car is at 8.25, before the sphere itself gets there.
  Box(sensor, {3, 3, 3}, true);
  auto* probe = car->AddComponent<ContactProbe>();  // the body's object hears its children's triggers too
  car->GetComponent<Rigidbody>()->velocity({0, 0, 5});
  Seconds(2.0);
  // One enter also shows that the sensor does not report the car's own sphere, which lies inside
  // it from the start.
  EXPECT_EQ(probe->Count("enter"), 1);
  ASSERT_FALSE(probe->log.empty());
  EXPECT_EQ(probe->log.front().other, "Wall");
}

// ---- collisions -----------------------------------------------------------------------------------------------
TEST_F(PhysicsFixture, CollisionEnterReportsTheImpactSpeedOnce) {
  GameObject* ground = Ground();
  auto* groundProbe = ground->AddComponent<ContactProbe>();
  GameObject* ball = Ball("Ball", {0, 5.5f, 0});  // falls 5 m
  auto* probe = ball->AddComponent<ContactProbe>();
  Seconds(3.0);
  // The fall takes about 1 s, and the rest of the 3 s is spent in contact without a second enter.
  // ASSERT is needed because the log's first entry is read below.
  ASSERT_EQ(probe->Count("collision"), 1);
  ASSERT_EQ(groundProbe->Count("collision"), 1);
  const Collision& c = probe->log.front().collision;
  // Free fall over 5 m: v = sqrt(2 g h) = sqrt(98.1), about 9.9 m/s. The 5 % margin covers the
  // fixed steps.
  float expected = std::sqrt(2.0f * 9.81f * 5.0f);
  EXPECT_NEAR(c.relativeVelocity.magnitude(), expected, 0.05f * expected);
  EXPECT_GT(c.relativeVelocity.y, 0) << "the ground moves up relative to the falling ball";
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 0.05f) << "the normal points from the ground towards the ball";
  EXPECT_EQ(probe->log.front().other, "Ground");
  // The collision's rigidbody is that of the other side: none for the ground here, the ball's own
  // in the ground's report below.
  EXPECT_FALSE(c.rigidbody);
  const Collision& g = groundProbe->log.front().collision;
  // Both sides describe one impact, so the ground's relative velocity is the ball's with the sign
  // turned.
  EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
  EXPECT_EQ(g.rigidbody.get(), ball->GetComponent<Rigidbody>());
}

TEST_F(PhysicsFixture, ContactCallbacksComeAfterTheStepInTheFixedPhase) {
  struct Order : Component {
    // Must be set before the first step, because both callbacks write through it.
    std::vector<std::string>* log;
    void FixedUpdate() override { log->push_back("fixed"); }
    void OnCollisionEnter(const Collision&) override {
      log->push_back(Time::inFixedTimeStep() ? "collision(fixed)" : "collision(frame)");
    }
  };
  std::vector<std::string> log;
  Ground();
  // The gap is 0.01 m. The ball sinks about 0.004 m in the first step and 0.012 m by the second,
  // so contact falls within the three steps.
  GameObject* ball = Ball("Ball", {0, 0.51f, 0});
  ball->AddComponent<Order>()->log = &log;
  Step(3);
  ASSERT_GE(log.size(), 3u);
  // A callback delivered outside the fixed phase would log "collision(frame)" and not be found
  // here.
  auto it = std::find(log.begin(), log.end(), "collision(fixed)");
  ASSERT_NE(it, log.end());
  EXPECT_NE(it, log.begin()) << "FixedUpdate of the same step runs first";
}

}  // namespace
}  // namespace engine
