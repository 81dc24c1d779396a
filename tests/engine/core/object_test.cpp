// Transforms keep their world pose between changes: every change anywhere above a transform must reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

class TransformTest : public CoreFixture {};

/// The world position of `t`, composed link by link from the local poses (no cache involved).
Vector3 Composed(const Transform& t) {
  // Each parent's matrix is multiplied on the left, so a point passes through the nearest parent
  // first and the root last. Applied to the origin, the product gives the position of the
  // transform itself.
  Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m.MultiplyPoint3x4(Vector3::zero());
}

// Allows a small absolute difference, since the cached path and the link-by-link product may round
// differently.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(TransformTest, WorldPoseFollowsEveryChangeAboveIt) {
  GameObject* grand = GameObject::Create("grand");
  GameObject* parent = GameObject::Create("parent");
  GameObject* other = GameObject::Create("other");
  GameObject* child = GameObject::Create("child");
  parent->transform().SetParent(&grand->transform(), false);
  child->transform().SetParent(&parent->transform(), false);
  // The child sits off its parent's origin so that turning or scaling the parent moves it. At the
  // origin its position would stay the same and a stale pose would go unnoticed.
  child->transform().localPosition({1, 0, 0});
  other->transform().localPosition({0, 0, 50});
  Transform& g = grand->transform();
  Transform& p = parent->transform();
  Transform& c = child->transform();

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases are not independent: each starts from the state the last one left. "That object
  // moved", for example, tests something only because the case before it put the parent under
  // other, so keep the order.
  std::vector<Case> cases = {
      {"grandparent moved", [&] { g.localPosition({10, 0, 0}); }},
      {"grandparent turned", [&] { g.localRotation(Quaternion::Euler({0, 90, 0})); }},
      {"grandparent scaled", [&] { g.localScale({2, 2, 2}); }},
      {"parent moved in world space", [&] { p.position({0, 5, 0}); }},
      {"parent turned in world space", [&] { p.rotation(Quaternion::Euler({0, 0, 90})); }},
      {"parent rotated by degrees", [&] { p.Rotate({0, 45, 0}); }},
      {"parent's euler angles set", [&] { p.localEulerAngles({30, 0, 0}); }},
      {"child moved", [&] { c.localPosition({0, 3, 0}); }},
      {"parent moved under another object", [&] { p.SetParent(&other->transform(), false); }},
      {"that object moved", [&] { other->transform().localPosition({0, -7, 0}); }},
      {"parent moved to the root, keeping its world pose", [&] { p.SetParent(nullptr, true); }},
      {"parent moved at the root", [&] { p.localPosition({4, 4, 4}); }},
  };
  for (const Case& k : cases) {
    (void)c.position();  // the pose is cached before each change
    k.change();
    ExpectNear(c.position(), Composed(c), k.name);
    // The matrix is checked as well as the position, so neither can be left stale by a change that
    // refreshes the other.
    ExpectNear(c.localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), Composed(c), k.name);
  }
}

TEST_F(TransformTest, AChildOfARectTransformFollowsItsLayoutFields) {
  // A RectTransform's pose is its anchored position inside the parent's rectangle: plain field writes move it.
  GameObject* canvas = GameObject::Create("canvas", true);
  GameObject* panel = GameObject::Create("panel", true);
  GameObject* marker = GameObject::Create("marker");
  panel->transform().SetParent(&canvas->transform(), false);
  marker->transform().SetParent(&panel->transform(), false);
  RectTransform* rt = panel->rectTransform();
  canvas->rectTransform()->sizeDelta = {800, 600};
  // Both anchors at the same point make the panel follow the right edge without stretching with
  // the canvas.
  rt->anchorMin = rt->anchorMax = {1.0f, 0.5f};  // anchored to the canvas's right edge
  rt->anchoredPosition = {10, 20};
  // Reading the position here also gives the marker a world pose to keep, which the field writes
  // below must then make stale.
  Vector3 before = marker->transform().position();
  rt->anchoredPosition = {110, 20};
  EXPECT_NEAR(marker->transform().position().x - before.x, 100.0f, 1e-3f);
  // The canvas widens by 200 about its centre, so its right edge moves by half of that. Measured
  // from the same starting point, the marker has then moved 100 by its anchored position and 100
  // by the edge.
  canvas->rectTransform()->sizeDelta = {1000, 600};  // the right edge moves out by 100
  EXPECT_NEAR(marker->transform().position().x - before.x, 200.0f, 1e-3f);
}

TEST_F(TransformTest, PoseVersionChangesWithEveryWriteAndIsNeverReused) {
  GameObject* a = GameObject::Create("a");
  Transform& t = a->transform();
  std::vector<uint64_t> seen = {t.poseVersion()};
  // Compares with every version seen so far, not just the last one, so a counter that went back to
  // an old value would fail too. The new version is then added for the checks that follow.
  auto changed = [&](const char* what) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), t.poseVersion()), 0) << what;
    seen.push_back(t.poseVersion());
  };
  t.localPosition({1, 2, 3});
  changed("localPosition");
  t.localRotation(Quaternion::Euler({0, 10, 0}));
  changed("localRotation");
  t.localScale({2, 2, 2});
  changed("localScale");
  t.SetParent(&GameObject::Create("b")->transform(), false);
  changed("SetParent");
  // Puts another transform's version on the list, so the next write to t must give a number that
  // differs from that one as well. Versions are thus unique across transforms, not only within
  // one.
  seen.push_back(GameObject::Create("c")->transform().poseVersion());
  t.position({0, 0, 0});
  changed("position after another transform was made");
}

}  // namespace
}  // namespace engine
