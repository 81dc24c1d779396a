// Cameras: projection round trips, rays, which camera is main, drawing order and culling.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Puts cameras at known poses and compares their answers with values worked out by hand or by the
// inverse call, taking the screen as 1280 by 720. MakeCamera builds the cameras, and each test
// then changes fields directly and asks again. The projection tests feed one conversion into
// another, so fixed points with known pixels are needed to pin the absolute scale. Camera::main
// and Camera::allCameras look at every live camera, so those tests need to start with none left
// over.
class CameraTest : public RenderFixture {
 protected:
  // Tag and pose are set before the Camera is added, so the component finds them in place. The
  // camera belongs to its GameObject, which is what a test destroys to get rid of it.
  Camera* MakeCamera(const std::string& name, Vector3 pos, Vector3 euler, const std::string& tag = "Untagged") {
    GameObject* g = GameObject::Create(name);
    g->tag(tag);
    g->transform().position(pos);
    g->transform().eulerAngles(euler);
    return g->AddComponent<Camera>();
  }
};

// Angles are in degrees and rect is in fractions of the screen. The third pose's {0.5, 0.25, 0.5,
// 0.5} is the pixel rectangle at (640, 180), 640 wide and 360 high, so the screen point (640, 360)
// is moved to (960, 360).
struct Pose {
  Vector3 position;
  Vector3 euler;
  float fov;
  Rect rect;
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
  const Pose poses[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1}},
      {{5, 12, -30}, {25, 40, 0}, 75, {0, 0, 1, 1}},
      {{-3, 2, 8}, {-10, 200, 15}, 35, {0.5f, 0.25f, 0.5f, 0.5f}},
  };
  const Vector3 screenPoints[] = {{640, 360, 10}, {0, 0, 1}, {1280, 720, 250}, {100, 650, 3.5f}};
  for (const Pose& pose : poses) {
    Camera* cam = MakeCamera("Cam", pose.position, pose.euler);
    cam->fieldOfView = pose.fov;
    cam->rect = pose.rect;
    Rect px = cam->pixelRect();
    for (Vector3 s : screenPoints) {
      // Keep the point inside the camera's own rectangle.
      Vector3 in{px.x + (s.x / 1280.0f) * px.width, px.y + (s.y / 720.0f) * px.height, s.z};
      Vector3 world = cam->ScreenToWorldPoint(in);
      Vector3 back = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, in.x, 0.02f);
      EXPECT_NEAR(back.y, in.y, 0.02f);
      // The allowed depth error grows with distance because float precision falls with it: 0.001
      // at depth 1, 0.25 at depth 250.
      EXPECT_NEAR(back.z, in.z, 1e-3f * std::max(1.0f, in.z));
      // The point lies in front of the camera at the asked distance along its forward axis.
      Vector3 rel = world - cam->transform().position();
      EXPECT_NEAR(Vector3::Dot(rel, cam->transform().forward()), in.z, 1e-3f * std::max(1.0f, in.z));
    }
    // The camera goes before the next pose makes its own, with a frame run to carry the
    // destruction through.
    Destroy(&cam->gameObject());
    Frame();
  }
}

TEST_F(CameraTest, ProjectionMatchesTheFieldOfView) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 90;
  // With a 90° vertical field of view, a point one metre up at one metre ahead is on the top edge.
  Vector3 top = cam->WorldToScreenPoint({0, 1, 1});
  EXPECT_NEAR(top.x, 640, 0.01f);
  EXPECT_NEAR(top.y, 720, 0.01f);
  EXPECT_NEAR(top.z, 1, 1e-5f);
  // Right is +X, and the screen's origin is bottom-left.
  Vector3 right = cam->WorldToScreenPoint({1, 0, 2});
  // At 90° the focal length is half the height, 360 pixels, so one metre right at two metres ahead
  // lands 180 pixels right of centre, near x = 820.
  EXPECT_GT(right.x, 640);
  Vector3 behind = cam->WorldToScreenPoint({0, 0, -5});
  // The sign of z is how a caller tells a point behind the camera, since x and y alone do not show
  // it.
  EXPECT_LT(behind.z, 0);
}

TEST_F(CameraTest, ScreenRayPassesThroughTheProjectedPoint) {
  Camera* cam = MakeCamera("Cam", {2, 5, -10}, {20, -15, 0});
  const Vector3 targets[] = {{0, 0, 0}, {4, 1, 3}, {-6, 2, 20}};
  for (Vector3 target : targets) {
    Vector3 s = cam->WorldToScreenPoint(target);
    Ray ray = cam->ScreenPointToRay(s);
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    // The dot product is a distance along the ray only because the direction has length 1, checked
    // just above.
    float along = Vector3::Dot(target - ray.origin, ray.direction);
    EXPECT_GT(along, 0);
    EXPECT_LT(Vector3::Distance(ray.GetPoint(along), target), 1e-3f * along);
    // It starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform().position(), cam->transform().forward()),
                cam->nearClipPlane, 1e-4f);
  }
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("First", {}, {});
  Camera* tagged = MakeCamera("Tagged", {}, {}, "MainCamera");
  // The tagged camera wins although it was made second, so creation order matters only among
  // untagged ones.
  EXPECT_EQ(Camera::main(), tagged);
  tagged->enabled(false);
  EXPECT_EQ(Camera::main(), first);
  // Deactivating the object must hide a camera just as disabling the component does; with both
  // out, there is no main camera.
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->enabled(true);
  EXPECT_EQ(Camera::main(), tagged);
  Destroy(&tagged->gameObject());
  Frame();
  first->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), first);
}

TEST_F(CameraTest, AllCamerasComeInDepthOrderHighestLast) {
  Camera* a = MakeCamera("A", {}, {});
  Camera* b = MakeCamera("B", {}, {});
  Camera* c = MakeCamera("C", {}, {});
  // Depths change after the cameras exist, so the order has to follow the current values, not
  // those at creation.
  a->depth = 5;
  b->depth = -1;
  c->depth = 5;
  std::vector<Camera*> all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], b);
  EXPECT_EQ(all[1], a);  // ties keep their wake order
  EXPECT_EQ(all[2], c);
}

TEST_F(CameraTest, LayerCullDistanceSelection) {
  Camera* cam = MakeCamera("Cam", {}, {});
  cam->farClipPlane = 500;
  // Zero means no distance of its own, so such a layer falls back to the far plane at 500.
  cam->layerCullDistances = std::vector<float>(32, 0.0f);
  cam->layerCullDistances[14] = 120;
  cam->layerCullDistances[16] = 80;
  cam->layerCullDistances[21] = 600;  // beyond the far plane: the far plane wins
  cam->layerCullDistances[3] = -5;    // not positive: the far plane
  struct Case {
    int layer;
    float expected;
  };
  // Layers -1 and 32 lie just outside the table and must give the far plane instead of reading
  // past its ends.
  for (Case c : {Case{0, 500}, Case{14, 120}, Case{16, 80}, Case{21, 500}, Case{3, 500}, Case{31, 500},
                 Case{-1, 500}, Case{32, 500}})
    EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(c.layer), c.expected) << "layer " << c.layer;

  // A short table (a file may list fewer than 32) leaves the missing layers at the far plane.
  cam->layerCullDistances = {0, 50};
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(1), 50);
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(14), 500);
}

TEST_F(CameraTest, ShouldDrawAppliesMaskDistanceAndFrustum) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  cam->farClipPlane = 1000;
  // Written by index without a resize, so a new camera's table must already reach layer 14.
  cam->layerCullDistances[14] = 120;
  auto box = [](Vector3 c) { return Bounds(c, {1, 1, 1}); };
  struct Case {
    const char* what;
    Vector3 center;
    int layer;
    int mask;
    bool drawn;
  };
  // Neighbouring cases differ in one thing: at z = 150 layer 14 is cut by its 120 limit while
  // layer 0 is drawn, being within 1000. A mask of -1 has every bit set; ~(1 << 3) clears only
  // layer 3.
  const Case cases[] = {
      {"ahead", {0, 0, 50}, 0, -1, true},
      {"behind", {0, 0, -50}, 0, -1, false},
      {"far to the side", {500, 0, 50}, 0, -1, false},
      {"beyond the far plane", {0, 0, 1200}, 0, -1, false},
      {"layer 14 within its distance", {0, 0, 100}, 14, -1, true},
      {"layer 14 beyond its distance", {0, 0, 150}, 14, -1, false},
      {"layer 0 at the same place", {0, 0, 150}, 0, -1, true},
      {"masked out", {0, 0, 50}, 3, ~(1 << 3), false},
      {"other layers still drawn", {0, 0, 50}, 4, ~(1 << 3), true},
  };
  for (const Case& c : cases) {
    cam->cullingMask = c.mask;
    EXPECT_EQ(cam->ShouldDraw(box(c.center), c.layer), c.drawn) << c.what;
  }
}

TEST_F(CameraTest, CameraFieldsLoadFromAScene) {
  Json node = Json::parse(R"({"name": "Cam", "tag": "MainCamera",
      "components": [{"type": "Camera", "fieldOfView": 45, "farClipPlane": 800, "depth": 2, "clearFlags": 2,
                      "clearColor": "#336699", "layerCullDistances": [0, 0, 30]}]})");
  GameObject* g = InstantiateNode(node, "test.json", nullptr, false);
  ASSERT_NE(g, nullptr);
  Camera* cam = g->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  // The scene lists three distances, so layer 2 is the last with an entry of its own.
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(2), 30);
  EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
}  // namespace engine
