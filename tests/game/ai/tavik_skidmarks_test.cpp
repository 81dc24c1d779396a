// Tyre marks: sections chained per wheel into strips, a ring that forgets the oldest, alpha from the slip, and the
// wheels that add sections only while they slip.
#include "game/ai/tavik_skidmarks.h"

#include "engine/render/render_world.h"
#include "game/ai/wheel_skid_trail.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::Vector3;

class TavikSkidmarksTest : public GameTest {
 protected:
  TavikSkidmarks* Marks(int maxMarks = 1024) {
    engine::GameObject* g = engine::GameObject::Create("Skidmarks");
    g->SetActive(false);
    auto* m = g->AddComponent<TavikSkidmarks>();
    m->maxMarks = maxMarks;
    g->SetActive(true);
    return m;
  }
  static int Quads(TavikSkidmarks& m) {
    m.updated = true;
    m.RebuildIfUpdated();
    return m.mesh()->vertexCount() / 4;
  }
};

TEST_F(TavikSkidmarksTest, AWheelsFirstQuadComesWithItsSecondSectionAndTrailsStaySeparate) {
  TavikSkidmarks* m = Marks();
  const Vector3 up{0, 1, 0};
  int left = m->AddSkidMark({0, 0, 0}, up, 0.5f, -1);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(Quads(*m), 0);  // one section is no strip yet
  int right = m->AddSkidMark({2, 0, 0}, up, 0.5f, -1);
  left = m->AddSkidMark({0, 0, 1}, up, 0.5f, left);
  EXPECT_EQ(Quads(*m), 1);
  right = m->AddSkidMark({2, 0, 1}, up, 0.5f, right);
  left = m->AddSkidMark({0, 0, 2}, up, 0.5f, left);
  EXPECT_EQ(Quads(*m), 3);  // left: two quads, right: one; never one across the two wheels
  EXPECT_EQ(m->numMarks, 5);

  // The strip is markWidth wide across the direction of travel, lifted off the ground.
  const markSection& c = m->Section(2);
  EXPECT_NEAR(Vector3::Distance(c.posl, c.posr), m->markWidth, 1e-5f);
  EXPECT_NEAR(c.pos.y, m->groundOffset, 1e-6f);
  EXPECT_NEAR(c.posl.z, 1, 1e-5f);
  EXPECT_NEAR(c.posr.z, 1, 1e-5f);
  // The trail's first section takes the second's edges: the first quad has no length.
  const markSection& first = m->Section(0);
  EXPECT_EQ(first.posl, c.posl);
  EXPECT_EQ(first.posr, c.posr);
  // Quads face up (the ground's side): the last one, from z = 1 to z = 2, has length.
  const auto& v = m->mesh()->vertices();
  const auto& t = m->mesh()->triangles();
  ASSERT_GE(t.size(), 6u);
  for (size_t k = t.size() - 6; k < t.size(); k += 3)
    EXPECT_GT(Vector3::Cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]).y, 0);
}

TEST_F(TavikSkidmarksTest, TheRingForgetsTheOldestQuadsOnceItIsFull) {
  TavikSkidmarks* m = Marks(8);
  int last = -1;
  for (int i = 0; i < 8; ++i) last = m->AddSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 1, last);
  // Eight sections, seven links; the link from the oldest section, the next to be overwritten, no longer shows.
  EXPECT_EQ(Quads(*m), 6);
  last = m->AddSkidMark({0, 0, 8}, {0, 1, 0}, 1, last);
  EXPECT_EQ(Quads(*m), 6);  // section 0 overwritten: the oldest quad went, the new one came
  for (int i = 9; i < 16; ++i) last = m->AddSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 1, last);
  EXPECT_EQ(Quads(*m), 6);
  // Nothing of the first round is left: every quad lies beyond z = 8.
  for (const Vector3& p : m->mesh()->vertices()) EXPECT_GE(p.z, 8.0f - 1e-4f);
}

TEST_F(TavikSkidmarksTest, TransparencyFollowsTheSlipAndNoMeshWorkWithoutNewSections) {
  TavikSkidmarks* m = Marks();
  int last = m->AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.2f, -1);
  last = m->AddSkidMark({0, 0, 1}, {0, 1, 0}, 1.7f, last);  // capped at 1
  EXPECT_EQ(m->AddSkidMark({0, 0, 2}, {0, 1, 0}, -0.1f, last), -1);
  EXPECT_EQ(m->numMarks, 2);
  ASSERT_TRUE(m->RebuildIfUpdated());
  const auto& colors = m->mesh()->colors();
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_FLOAT_EQ(colors[0].a, 0.2f);
  EXPECT_FLOAT_EQ(colors[1].a, 0.2f);
  EXPECT_FLOAT_EQ(colors[2].a, 1.0f);
  EXPECT_FLOAT_EQ(colors[3].a, 1.0f);
  EXPECT_FLOAT_EQ(colors[0].r, 0);
  EXPECT_FALSE(m->RebuildIfUpdated());  // nothing new: no rebuild
}

// Headless nothing draws the marks, so frames leave the mesh alone; the first frame drawn builds what has gathered.
TEST_F(TavikSkidmarksTest, TheMeshIsBuiltOnlyInFramesSomethingDraws) {
  TavikSkidmarks* m = Marks();
  int last = m->AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.5f, -1);
  m->AddSkidMark({0, 0, 1}, {0, 1, 0}, 0.5f, last);
  engine::RenderWorld::Get().drawn = false;
  Frame();
  EXPECT_EQ(m->mesh()->vertexCount(), 0u);
  EXPECT_TRUE(m->updated) << "the sections wait for a frame that draws";
  engine::RenderWorld::Get().drawn = true;
  Frame();
  EXPECT_EQ(m->mesh()->vertexCount(), 4u);
  EXPECT_FALSE(m->updated);
  engine::RenderWorld::Get().drawn = false;
}

TEST_F(TavikSkidmarksTest, AWheelAddsSectionsOnlyWhileItSlipsOnTheMove) {
  TavikSkidmarks* m = Marks();
  engine::WheelHit hit;
  hit.normal = {0, 1, 0};
  struct Case {
    const char* what;
    bool grounded;
    float forward, sideways;
    Vector3 velocity;
    bool adds;
    float intensity;
  };
  const Case cases[] = {
      {"rolling, gripping", true, 0.1f, 0.1f, {0, 0, 20}, false, 0},
      {"wheelspin", true, -0.6f, 0.0f, {0, 0, 10}, true, 0.24f},
      {"sliding sideways", true, 0.0f, 0.3f, {0, 0, 10}, true, 0.15f},
      {"just under both thresholds", true, 0.5f, 0.25f, {0, 0, 10}, false, 0},
      {"locked, nearly stopped", true, 1.0f, 1.0f, {0, 0, 0.9f}, false, 0},
      {"in the air", false, 1.0f, 1.0f, {0, 0, 10}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hit.forwardSlip = c.forward;
    hit.sidewaysSlip = c.sideways;
    int last = 5;  // a trail in progress
    float side = 0, fwd = 0;
    const int before = m->numMarks;
    WheelSkidTrail::Step(*m, c.grounded, hit, c.velocity, 0.25f, last, side, fwd);
    EXPECT_EQ(m->numMarks - before, c.adds ? 1 : 0);
    if (c.adds) {
      EXPECT_EQ(last, before);
      EXPECT_NEAR(m->Section(last).intensity, c.intensity, 1e-5f);
      EXPECT_EQ(m->Section(last).lastIndex, 5);
    } else {
      EXPECT_EQ(last, -1);  // the trail ends
    }
  }
}

}  // namespace
}  // namespace game::testing
