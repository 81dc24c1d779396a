// Ray-cast wheels: suspension, tyre grip, slip, wheel spin and poses (engine/physics/wheel_collider.*).
#include "engine/physics/wheel_collider.h"

#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

/// A 1200 kg test car built in code: origin at the wheel mounts, rest height 0.5 above the ground.
struct TestCar {
  GameObject* root;
  Rigidbody* rb;
  WheelCollider* wheels[4];  // FL, FR, RL, RR
  Vector3 pos() const { return root->transform().position(); }
  float speed() const { return rb->velocity().magnitude(); }
  // Sets the torque of each wheel by axle, front for wheels 0 and 1 and rear for 2 and 3, so
  // Motor(0, 400) puts 400 on each rear wheel, 800 in all.
  void Motor(float front, float rear) {
    wheels[0]->motorTorque = wheels[1]->motorTorque = front;
    wheels[2]->motorTorque = wheels[3]->motorTorque = rear;
  }
  void Brake(float t) {
    for (auto* w : wheels) w->brakeTorque = t;
  }
};

class WheelTest : public PhysicsFixture {
 protected:
  // Builds the body on the root and hangs the box and the four wheels on children. The car needs a
  // step before its wheels have any contact to report.
  TestCar MakeCar(Vector3 at, Quaternion rot = Quaternion::identity()) {
    TestCar car;
    car.root = Make("Car", at);
    car.root->transform().rotation(rot);
    car.rb = Body(car.root, 1200);
    car.rb->centerOfMass = {0, 0.1f, 0};
    car.rb->angularDrag = 0.1f;
    // The box spans 0.15 to 0.75 above the mounts. At the rest height of 0.5 its underside is 0.65
    // above the ground, so the wheels alone carry the car.
    GameObject* body = Make("Body", {0, 0.45f, 0}, &car.root->transform());
    Box(body, {1.8f, 0.6f, 4.0f});
    // Same order as names and TestCar::wheels: front left, front right, rear left, rear right.
    const Vector3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = Make(names[i], mounts[i], &car.root->transform());
      car.wheels[i] = w->AddComponent<WheelCollider>();
      car.wheels[i]->radius = 0.35f;
      car.wheels[i]->suspensionDistance = 0.3f;
    }
    return car;
  }
};

TEST_F(WheelTest, SettlesAtRestHeightAndDoesNotCreep) {
  Ground();
  // A trigger around the car: wheels never stand on triggers.
  GameObject* zone = Make("Zone", {0, 0.3f, 0});
  Box(zone, {10, 0.6f, 10}, true);
  TestCar car = MakeCar({0, 0.8f, 0});
  Seconds(3.0);
  Vector3 settled = car.pos();
  EXPECT_NEAR(settled.y, 0.5f, 0.01f) << "half the 0.3 m travel compressed, on 0.35 m wheels";
  for (auto* w : car.wheels) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->compression(), 0.5f, 0.04f);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    // A quarter of the weight on each wheel: 1200 * 9.81 / 4 = 2943 N.
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 150.0f);
    // The zone reaches up to 0.6, above the wheels' contact points, so naming the ground shows
    // that the wheel rays pass through triggers.
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  }
  Seconds(10.0);
  Vector3 later = car.pos();
  EXPECT_NEAR(later.y, settled.y, 0.005f);
  // Height is left out, as it was checked above: this is the sideways and forward creep over ten
  // seconds.
  EXPECT_LT(Vector3::Distance({later.x, 0, later.z}, {settled.x, 0, settled.z}), 0.01f);
}

TEST_F(WheelTest, MotorTorqueDrivesAndTheWheelsRollWithTheGround) {
  Ground(1000);
  TestCar car = MakeCar({0, 0.5f, 0});
  Seconds(1.0);
  car.Motor(0, 400);
  Seconds(3.0);
  // 800 / 0.35 is about 2290 N on 1200 kg, or 1.9 m/s², which makes about 5.7 m/s after 3 s.
  EXPECT_GT(car.rb->velocity().z, 5.0f);
  EXPECT_NEAR(car.rb->velocity().x, 0.0f, 0.1f);
  float ground = car.rb->velocity().z;
  for (auto* w : car.wheels) {
    // Turns per minute into metres per second at the tread: 155 rpm on a 0.35 m wheel is about 5.7
    // m/s.
    float surface = w->rpm() * 2 * Mathf::PI / 60 * w->radius;
    EXPECT_NEAR(surface, ground, 0.1f * ground) << "rolling, not skidding";
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_LT(std::fabs(hit.forwardSlip), 0.2f);
  }
  WheelHit rear;
  car.wheels[2]->GetGroundHit(rear);
  EXPECT_LT(rear.forwardSlip, 0.0f) << "a driven wheel slips negatively";
}

TEST_F(WheelTest, TooMuchTorqueSpinsTheDrivenWheels) {
  Ground(1000);
  TestCar car = MakeCar({0, 0.5f, 0});
  Seconds(1.0);
  // 4000 / 0.35 is over 11000 N at the tread, several times the load of roughly 3000 N on the
  // wheel, so the tyre has to break loose.
  car.Motor(0, 4000);
  Seconds(0.5);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
  EXPECT_LT(hit.forwardSlip, -0.5f) << "wheel spin";
  float surface = car.wheels[2]->rpm() * 2 * Mathf::PI / 60 * 0.35f;
  EXPECT_GT(surface, 1.5f * car.speed());
  // The spinning tyre still pushes, at about its sliding grip.
  EXPECT_GT(car.speed(), 1.0f);
}

TEST_F(WheelTest, LockedBrakesSlideToAStopAtSlidingGrip) {
  Ground(2000);
  TestCar car = MakeCar({0, 0.5f, 0});
  Seconds(1.0);
  car.rb->velocity({0, 0, 20});
  Step(5);  // the free wheels pick up the ground's speed
  // Speed and position are taken just before braking, so the stopping distance is measured from
  // the speed the car really had.
  float v0 = car.rb->velocity().z;
  float z0 = car.pos().z;
  car.Brake(6000);
  Step(3);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  // Braking slip is positive, the opposite sign to a driven wheel. A wheel that stands still while
  // the car moves has slip 1.
  EXPECT_NEAR(hit.forwardSlip, 1.0f, 0.05f) << "locked";
  EXPECT_EQ(car.wheels[0]->rpm(), 0.0f);
  // Stopping from 20 m/s at 0.75 g takes about 2.7 s, so the car is long at rest when its distance
  // is measured.
  Seconds(5.0);
  EXPECT_LT(car.speed(), 0.05f);
  // A locked tyre slides at its asymptote grip (0.75 of the load): d = v² / (2 · 0.75 · g).
  float d = car.pos().z - z0;
  float expected = v0 * v0 / (2 * 0.75f * 9.81f);
  // For 20 m/s this is 400 / 14.7, about 27 m.
  EXPECT_NEAR(d, expected, 0.15f * expected);
}

TEST_F(WheelTest, HoldsOnASlopeWithBrakesAndRollsWithout) {
  GameObject* slope = Make("Slope", {0, -0.5f, 0});
  slope->transform().rotation(Quaternion::Euler(-10, 0, 0));  // rises towards +z
  Box(slope, {100, 1, 100});
  TestCar braked = MakeCar({-10, 1.2f, 0});
  braked.Brake(3000);
  TestCar free = MakeCar({10, 1.2f, 0});
  Seconds(2.0);
  // Taken after the drop from 1.2 m has settled, so the landing does not count as creep.
  Vector3 b0 = braked.pos(), f0 = free.pos();
  Seconds(4.0);
  EXPECT_LT(Vector3::Distance(braked.pos(), b0), 0.02f) << "parked on a 10 degree slope";
  // A 10 degree slope pulls with about 1.7 m/s², enough for far more than 2 m in four seconds.
  EXPECT_LT(free.pos().z, f0.z - 2.0f) << "rolls downhill without brakes";
  EXPECT_NEAR(free.pos().x, f0.x, 0.1f);
}

TEST_F(WheelTest, SidewaysSlideDriftsInsteadOfStoppingDead) {
  Ground(1000);
  TestCar car = MakeCar({0, 0.5f, 0});
  Seconds(1.0);
  car.rb->velocity({10, 0, 0});  // sliding sideways
  Step();
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  EXPECT_GT(hit.sidewaysSlip, 0.25f) << "sliding to the right";
  Seconds(0.5);
  float v = car.rb->velocity().x;
  // Sliding grip 0.8 g takes about 4 m/s off in half a second.
  EXPECT_GT(v, 3.0f);
  // 10 - 0.8 * 9.81 * 0.5 is about 6.1 m/s, in the middle of the two bounds.
  EXPECT_LT(v, 8.0f);
  Seconds(3.0);
  EXPECT_LT(car.speed(), 0.05f);
}

TEST_F(WheelTest, BrakingTyresGripLessSideways) {
  // Same skid, once rolling and once with locked wheels: the friction circle leaves a locked tyre less side grip.
  auto lateralAfter = [this](bool locked) {
    // The old runtime is destroyed before the new one is made. Assigning alone would build the
    // second while the first was still alive.
    rt.reset();
    rt = std::make_unique<Runtime>();
    Ground(1000);
    TestCar car = MakeCar({0, 0.5f, 0});
    Seconds(1.0);
    car.rb->velocity({3, 0, 20});
    // Both runs roll these five steps unbraked, so the brakes are the one difference between them.
    Step(5);
    if (locked) car.Brake(8000);
    Seconds(0.3);
    return car.rb->velocity().x;
  };
  float rolling = lateralAfter(false);
  float locked = lateralAfter(true);
  // Less side grip takes off less sideways speed, so the locked car keeps more of its 3 m/s.
  EXPECT_GT(locked, rolling + 0.5f);
}

TEST_F(WheelTest, SteeringTurnsTheCar) {
  Ground(1000);
  TestCar car = MakeCar({0, 0.5f, 0});
  Seconds(1.0);
  car.Motor(0, 300);
  car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 20;
  Seconds(3.0);
  EXPECT_GT(car.pos().x, 1.0f) << "positive steer turns right";
  float yaw = car.root->transform().eulerAngles().y;
  EXPECT_GT(yaw, 20.0f);
  // The upper bound rejects a left turn, should that be reported as an angle such as 340.
  EXPECT_LT(yaw, 180.0f);
}

TEST_F(WheelTest, WorldPoseFollowsSuspensionSteerAndSpin) {
  Ground(1000);
  TestCar car = MakeCar({0, 0.5f, 0});
  Seconds(2.0);
  Vector3 p;
  Quaternion q;
  car.wheels[0]->GetWorldPose(p, q);
  EXPECT_NEAR(p.y, 0.35f, 0.01f) << "the wheel centre sits one radius above the ground";
  EXPECT_NEAR(p.x, -0.8f, 1e-3f);
  car.wheels[0]->steerAngle = 30;
  // No step runs after the steer angle is set: the pose has to follow it at once.
  car.wheels[0]->GetWorldPose(p, q);
  Vector3 f = q * Vector3::forward();
  // atan2(x, z) is the heading measured from +z towards +x, so steering right gives a positive
  // angle.
  EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 30.0f, 0.5f);
  car.wheels[0]->steerAngle = 0;
  car.Motor(0, 300);
  // Ten steps keep the turn small. After a long roll the wheel's top could point anywhere, and the
  // sign of up.z would say nothing.
  Step(10);
  car.wheels[0]->GetWorldPose(p, q);
  Vector3 up = q * Vector3::up();
  EXPECT_GT(up.z, 0.05f) << "rolling forward turns the top of the wheel forward";
  // In the air the wheel hangs at full travel.
  car.rb->isKinematic = true;
  car.root->transform().position({0, 5, 0});
  car.rb->isKinematic = false;
  Step();
  car.wheels[0]->GetWorldPose(p, q);
  EXPECT_FALSE(car.wheels[0]->isGrounded());
  // The mounts are level with the root, so the gap between root and wheel centre is the full
  // suspension travel of 0.3.
  EXPECT_NEAR(car.root->transform().position().y - p.y, 0.3f, 0.02f);
}

}  // namespace
}  // namespace engine
