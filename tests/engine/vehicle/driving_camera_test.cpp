// The chase camera, the follow target and the smooth look-at (engine/vehicle/driving_camera.*, follow_target.*,
// smooth_look_at.*).
#include "engine/vehicle/driving_camera.h"

#include "engine/vehicle/follow_target.h"
#include "engine/vehicle/smooth_look_at.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine {
namespace {

TEST_F(VehicleFixture, DrivingCameraChasesItsPlayerCar) {
  Ground();
  CarController* c = Car("Car1", {0, 1, 0});
  GameObject* camObj = GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<DrivingCamera>();
  // Places the camera within the call, as the next two checks run before any frame. The car spawns
  // unrotated, facing +z, so behind it means a smaller z.
  cam->SetPlayerCar(c);
  Transform& t = camObj->transform();
  // Snapped behind and above at once.
  EXPECT_NEAR(t.position().z, c->transform().position().z - cam->distance, 0.01f);
  EXPECT_NEAR(t.position().y, c->transform().position().y + cam->height, 0.01f);
  c->SetInputs(1, 0, 0, 0);
  Seconds(4.0);
  Vector3 toCar = c->transform().position() - t.position();
  EXPECT_GT(toCar.z, 3.0f) << "behind";
  EXPECT_LT(toCar.z, 15.0f) << "and keeping up";
  // A dot product of 0.9 allows about 26 degrees off the line to the car.
  EXPECT_GT(Vector3::Dot(t.forward(), toCar.normalized()), 0.9f) << "looking at the car";
  // Turning: the camera swings round behind the new heading.
  c->SetInputs(0.5f, 0, 1, 0);
  Seconds(4.0);
  // Wheels straight for three seconds, so the heading settles and the camera can fall in behind
  // it.
  c->SetInputs(0.5f, 0, 0, 0);
  Seconds(3.0);
  Vector3 back = -c->transform().forward();
  Vector3 fromCar = t.position() - c->transform().position();
  // Height is dropped from both directions, so only the heading counts; 0.8 allows about 37
  // degrees.
  EXPECT_GT(Vector3::Dot(Vector3{back.x, 0, back.z}.normalized(), Vector3{fromCar.x, 0, fromCar.z}.normalized()), 0.8f);
}

TEST_F(VehicleFixture, DisabledDrivingCameraStaysWhereItIs) {
  Ground();
  CarController* c = Car("Car2", {0, 1, 0});
  GameObject* camObj = GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<DrivingCamera>();
  cam->SetPlayerCar(c);
  c->SetInputs(1, 0, 0, 0);
  Seconds(1.0);
  // The car is still at full throttle, so a camera that kept following would visibly move.
  cam->enabled(false);
  Vector3 p = camObj->transform().position();
  Quaternion q = camObj->transform().rotation();
  Seconds(2.0);
  EXPECT_EQ(camObj->transform().position(), p);
  EXPECT_EQ(camObj->transform().rotation(), q);
}

TEST_F(VehicleFixture, DrivingCameraCutsToATeleportedCar) {
  Ground();
  CarController* c = Car("Car5", {0, 1, 0});
  GameObject* camObj = GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<DrivingCamera>();
  cam->SetPlayerCar(c);
  Seconds(1.0);
  // About 700 m away: an eased approach could not come within 10 m in the single frame that
  // follows.
  c->transform().position({500, 1, 500});  // a respawn far away
  Step();
  EXPECT_LT(Vector3::Distance(camObj->transform().position(), c->transform().position()), 10.0f);
}

TEST_F(VehicleFixture, FollowTargetKeepsUpAndTurnsWithTheHeadingOnly) {
  GameObject* target = GameObject::Create("Target");
  GameObject* f = GameObject::Create("Follower");
  auto* ft = f->AddComponent<FollowTarget>();
  ft->target = Ref<Transform>(&target->transform());
  ft->offset = {0, 2, -3};
  ft->offsetInTargetSpace = true;
  ft->followRotation = true;
  target->transform().position({10, 0, 5});
  // Yaw 90 faces +x, so the offset gives x = 10 - 3 = 7 and y = 0 + 2 = 2. Had the pitch of 20
  // counted too, y would be about 2.9.
  target->transform().rotation(Quaternion::Euler(20, 90, 0));  // pitched and turned right
  Step();
  Vector3 p = f->transform().position();
  EXPECT_NEAR(p.x, 7.0f, 1e-3f) << "3 m behind a car facing +x";
  EXPECT_NEAR(p.y, 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);
  Vector3 e = f->transform().eulerAngles();
  EXPECT_NEAR(e.y, 90.0f, 0.01f);
  // DeltaAngle wraps, so a pitch reported as 359.99 still counts as nearly zero.
  EXPECT_NEAR(Mathf::DeltaAngle(0, e.x), 0.0f, 0.01f) << "no pitch";
  ft->enabled(false);
  target->transform().position({50, 0, 50});
  Step();
  EXPECT_NEAR(f->transform().position().x, 7.0f, 1e-3f) << "disabled: stays";
  // Re-pointed and enabled (the spawner does this for a new car).
  GameObject* other = GameObject::Create("Other");
  other->transform().position({-4, 0, 0});
  ft->target = Ref<Transform>(&other->transform());
  ft->offsetInTargetSpace = false;
  ft->enabled(true);
  Step();
  EXPECT_NEAR(f->transform().position().x, -4.0f, 1e-3f);
}

TEST_F(VehicleFixture, SmoothLookAtTurnsTowardsItsTarget) {
  GameObject* cam = GameObject::Create("RampCamera");
  auto* look = cam->AddComponent<SmoothLookAt>();
  GameObject* target = GameObject::Create("Car");
  // Aiming at this point itself would dip about 2.9 degrees below +x; the 0.5 degree limit further
  // down therefore needs an aim above the target's position.
  target->transform().position({10, -0.5f, 0});
  look->target = Ref<Transform>(&target->transform());
  float prev = 180;
  for (int i = 0; i < 5; ++i) {
    Step();
    float a = Vector3::Angle(cam->transform().forward(), Vector3::right());
    EXPECT_LT(a, prev) << "closing in, frame " << i;
    prev = a;
  }
  EXPECT_GT(prev, 1.0f) << "eased, not snapped";
  Seconds(2.0);
  EXPECT_LT(Vector3::Angle(cam->transform().forward(), Vector3::right()), 0.5f);
  // Without smoothing a single frame has to cover the whole quarter turn.
  look->smooth = false;
  target->transform().position({0, -0.5f, 10});
  Step();
  EXPECT_LT(Vector3::Angle(cam->transform().forward(), Vector3::forward()), 0.01f);
}

}  // namespace
}  // namespace engine
