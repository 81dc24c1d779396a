// Collider shapes, scaling, presence in the world and compound bodies (engine/physics/collider.*).
#include "engine/physics/collider.h"

#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

// Each shape is dropped from y = 4 onto a ground whose top is y = 0, so restY is the height at
// which the transform, not the shape's middle, settles. A box 1 m tall scaled by 3 in y rests at 1
// * 3 / 2 = 1.5. The capsule's height includes its round ends: standing it rests at 2 / 2 = 1,
// lying at its radius, 0.3.
TEST_F(PhysicsFixture, EachShapeRestsOnTheGroundAtItsSize) {
  Ground();
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    Vector3 scale;
    float restY;
  } cases[] = {
      {"box", [](GameObject* g) { Box(g, {1, 2, 1}); }, {1, 1, 1}, 1.0f},
      {"scaled box", [](GameObject* g) { Box(g, {1, 1, 1}); }, {1, 3, 1}, 1.5f},
      {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->radius = 0.7f; }, {1, 1, 1}, 0.7f},
      {"capsule", [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->radius = 0.3f;
         c->height = 2.0f;
         c->direction = 1;
       }, {1, 1, 1}, 1.0f},
      {"lying capsule", [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->radius = 0.3f;
         c->height = 2.0f;
         c->direction = 2;
       }, {1, 1, 1}, 0.3f},
      {"box off centre", [](GameObject* g) {
         // The size keeps its default; raising the centre by 0.5 puts the lower face level with
         // the transform, hence a rest height of 0.
         auto* b = g->AddComponent<BoxCollider>();
         b->center = {0, 0.5f, 0};
       }, {1, 1, 1}, 0.0f},
  };
  // The six objects stand 10 m apart, from x = -40 to 10, so they never touch each other and stay
  // well inside the 200 m slab.
  float x = -40;
  for (const Case& c : cases) {
    GameObject* g = Make(c.name, {x, 4, 0});
    g->transform().localScale(c.scale);
    c.add(g);
    auto* rb = Body(g, 1);
    rb->constraints = RigidbodyConstraints::FreezeRotation;  // keep the capsules standing or lying
    x += 10;
  }
  Seconds(3.0);
  for (const Case& c : cases)
    EXPECT_NEAR(Objects::Find(c.name)->transform().position().y, c.restY, 0.03f) << c.name;
}

TEST_F(PhysicsFixture, DisabledCollidersLeaveTheWorldUntilEnabled) {
  GameObject* ground = Ground();
  auto* box = ground->GetComponent<BoxCollider>();
  GameObject* ball = Ball("Ball", {0, 2, 0});
  Seconds(1.0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  box->enabled(false);
  // Half a second of free fall is about 1.2 m, which takes the ball's centre from 0.5 to well
  // below 0.
  Seconds(0.5);
  EXPECT_LT(ball->transform().position().y, 0.0f);
  float y = ball->transform().position().y;
  ball->transform().position({0, 2, 0});
  // The ball is still falling at several metres per second; without this reset it would carry that
  // speed into the second landing.
  ball->GetComponent<Rigidbody>()->velocity({0, 0, 0});
  box->enabled(true);
  Seconds(1.0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "was at " << y;
  ground->SetActive(false);
  Seconds(0.5);
  EXPECT_LT(ball->transform().position().y, 0.0f) << "deactivating the object counts as disabling";
}

TEST_F(PhysicsFixture, MovedStaticCollidersFollowTheirTransform) {
  GameObject* ground = Ground();
  GameObject* ball = Ball("Ball", {0, 2, 0});
  Seconds(1.0);
  ground->transform().position({0, -1.5f, 0});  // top face now at -1
  Seconds(1.5);
  EXPECT_NEAR(ball->transform().position().y, -0.5f, 0.02f);
  // A positive turn about z lifts the +x side, so downhill is towards -x.
  ground->transform().rotation(Quaternion::Euler(0, 0, 20));  // tilted: the ball rolls off to the side
  Seconds(1.0);
  EXPECT_LT(ball->transform().position().x, -0.5f);
}

// Both triangles are wound so that (b - a) x (c - a) points up, towards the ball and the ray.
TEST_F(PhysicsFixture, MeshColliderFromCode) {
  GameObject* g = Make("Slope", {0, 0, 0});
  auto* mesh = g->AddComponent<MeshCollider>();
  // A 20 × 20 square, 2 triangles.
  ASSERT_TRUE(mesh->SetTriangles({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}));
  GameObject* ball = Ball("Ball", {0, 2, 0});
  Seconds(1.5);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), mesh);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);

  Debug::Capture log;
  // One vertex, so indices 1 and 2 are out of range; the next call fails because two indices don't
  // make a whole triangle.
  EXPECT_FALSE(mesh->SetTriangles({{0, 0, 0}}, {0, 1, 2}));
  EXPECT_FALSE(mesh->SetTriangles({{0, 0, 0}}, {0, 0}));
  EXPECT_TRUE(log.Contains("Slope")) << "the error names the object";
  EXPECT_EQ(mesh->vertices.size(), 4u) << "a refused mesh leaves the old one";
}

TEST_F(PhysicsFixture, MeshRayTestsAgreeWhateverTheRayLength) {
  // A bumpy 40 × 40 m mesh, scaled: short rays (a wheel's) and long slanted ones find the same surface.
  std::vector<Vector3> v;
  std::vector<int> t;
  const int n = 20;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      v.push_back({x * 1.0f - 10, std::sin(x * 0.7f) * std::cos(z * 0.5f) * 0.8f, z * 1.0f - 10});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Vertices are stored row by row along x, n + 1 to a row: for x = 2, z = 1 the corners are a
      // = 23, b = 24, c = 44, d = 45.
      int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      t.insert(t.end(), {a, c, b, b, c, d});
    }
  GameObject* g = Make("Bumps", {3, 1, -2});
  g->transform().localScale({2, 1.5f, 2});
  g->transform().rotation(Quaternion::Euler(0, 25, 0));
  ASSERT_TRUE(g->AddComponent<MeshCollider>()->SetTriangles(v, t));
  // A fixed seed gives the same rays on every run, so a failing index can be reproduced.
  Random::InitState(7);
  int checked = 0;
  for (int i = 0; i < 300; ++i) {
    Vector3 from{Random::Range(-25.0f, 25.0f), 30, Random::Range(-25.0f, 25.0f)};
    Vector3 dir = Vector3{Random::Range(-1.0f, 1.0f), -1.5f, Random::Range(-1.0f, 1.0f)}.normalized();
    RaycastHit longHit, shortHit;
    // Slanted rays from the edge of the area can miss the mesh; those are skipped, and the count
    // after the loop makes sure enough were compared.
    if (!Physics::Raycast(from, dir, longHit, 100)) continue;
    // The short ray runs from 0.4 m above the long ray's hit to 0.4 m below it. The mesh is a
    // height field turned only about y, so a vertical line crosses it once and both rays must find
    // the same height.
    ASSERT_TRUE(Physics::Raycast(longHit.point + Vector3{0, 0.4f, 0}, Vector3::down(), shortHit, 0.8f)) << i;
    EXPECT_NEAR(shortHit.point.y, longHit.point.y, 2e-3f) << i;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST_F(PhysicsFixture, BrokenMeshFromAFileIsLeftOutWithAMessage) {
  Debug::Capture log;
  GameObject* g = Make("BadMesh", {0, 0, 0});
  auto* mesh = g->AddComponent<MeshCollider>();
  // Writing the fields directly, as loading does, bypasses SetTriangles and its return value, so
  // the bad index 7 has to be caught by the time the step has run.
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh->triangles = {0, 1, 7};
  Step();
  EXPECT_TRUE(log.Contains("BadMesh"));
  EXPECT_TRUE(log.Contains("triangles[2]"));
  EXPECT_EQ(PhysicsSystem::Get().stats().staticColliders, 0);
}

// The triangle itself is valid, so the message can only come from the Rigidbody on the same
// object.
TEST_F(PhysicsFixture, MeshColliderUnderABodyIsRefused) {
  Debug::Capture log;
  GameObject* g = Make("Body", {0, 3, 0});
  Body(g, 1);
  auto* mesh = g->AddComponent<MeshCollider>();
  mesh->SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
  Step();
  EXPECT_TRUE(log.Contains("static ground only"));
}

TEST_F(PhysicsFixture, ChildCollidersMakeOneBody) {
  Ground();
  GameObject* car = Make("Car", {0, 2, 0});
  auto* rb = Body(car, 100);
  GameObject* left = Make("Left", {-2, 0, 0}, &car->transform());
  Box(left, {1, 1, 1});
  GameObject* right = Make("Right", {2, 0, 0}, &car->transform());
  Box(right, {1, 1, 1});
  Seconds(2.0);
  EXPECT_NEAR(car->transform().position().y, 0.5f, 0.03f) << "rests on both feet";
  EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
  // The children have colliders but no Rigidbody of their own, so only the car counts as a body.
  EXPECT_EQ(PhysicsSystem::Get().stats().dynamicBodies, 1);
  // Take a foot away: the body tips over to that side.
  right->GetComponent<BoxCollider>()->enabled(false);
  Seconds(2.0);
  EXPECT_LT(car->transform().position().y, 0.45f);
  // The right foot is still disabled, so this removes the last active collider.
  Destroy(left);
  Seconds(0.5);
  EXPECT_TRUE(rb->inWorld()) << "a body with no colliders left keeps falling without touching anything";
  Seconds(1.0);
  EXPECT_LT(car->transform().position().y, -2.0f);
}

TEST_F(PhysicsFixture, CollisionsNameTheChildColliderThatHit) {
  // Without gravity the car flies straight at the wall; the fixture restores the default for the
  // next test.
  Physics::gravity = {0, 0, 0};
  GameObject* wall = Make("Wall", {0, 0, 10});
  Box(wall, {20, 20, 1});
  auto* probe = wall->AddComponent<ContactProbe>();
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, 100)->velocity({0, 0, 5});
  GameObject* nose = Make("Nose", {3, 0, 2}, &car->transform());
  Box(nose, {1, 1, 1});
  GameObject* tail = Make("Tail", {-3, 0, -2}, &car->transform());
  Box(tail, {1, 1, 1});
  // The nose's front face starts at z = 2.5 and the wall's face is at 9.5: 7 m at 5 m/s takes 1.4
  // s.
  Seconds(2.5);
  ASSERT_GE(probe->Count("collision"), 1);
  // Only the first entry is checked, since the off-centre hit can spin the car and bring other
  // contacts. It must name the child that touched, while the rigidbody is the parent's.
  EXPECT_EQ(probe->log.front().other, "Nose");
  EXPECT_EQ(probe->log.front().collision.rigidbody.get(), car->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace engine
