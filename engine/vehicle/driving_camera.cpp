/*
 * Turns the car's pose and velocity into a camera pose after the frame's updates. Desired computes
 * where to stand and where to look, and each call also moves heading_ on by one frame's share.
 * LateUpdate eases towards that pose, or hands over to Snap, which resets heading_ and velocity_
 * first.
 */
#include "engine/vehicle/driving_camera.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/vehicle/car_controller.h"

namespace engine {

REFLECT(DrivingCamera, playerCar, distance, height, lookHeight, lookAhead, positionSmoothTime, rotationDamping,
        cutDistance);

void DrivingCamera::SetPlayerCar(CarController* car) {
  playerCar = Ref<CarController>(car);
  Snap();
}

void DrivingCamera::Start() { Snap(); }

bool DrivingCamera::Desired(Vector3& position, Vector3& lookAt) {
  CarController* car = playerCar.get();
  if (!car) return false;
  const Transform& t = car->transform();
  Vector3 carPos = t.position();
  Vector3 v = car->rigidbody() ? car->rigidbody()->velocity() : Vector3{};
  Vector3 fwd = t.forward();
  Vector3 flatFwd{fwd.x, 0, fwd.z};
  Vector3 flatV{v.x, 0, v.z};
  // Behind the heading at low speed; behind the motion once it is quick (slides, jumps), unless reversing.
  Vector3 want = flatFwd.sqrMagnitude() > 1e-4f ? flatFwd.normalized() : heading_;
  float sp = flatV.magnitude();
  // Leans towards the motion in proportion to speed: at 10.5 the clamp gives 0.5 and the blend
  // 0.3; from 18 up it stays at 0.6. The threshold of 3 also keeps the division by sp away from
  // zero.
  if (sp > 3.0f && Vector3::Dot(flatV, want) > 0) want = Vector3::Lerp(want, flatV / sp, Mathf::Clamp01((sp - 3.0f) / 15.0f) * 0.6f).normalized();
  float dt = Time::deltaTime();
  heading_ = Vector3::Lerp(heading_, want, Mathf::Clamp01(dt * 4.0f)).normalized();
  // Two opposite directions can cancel out in the blend, leaving no heading to use.
  if (heading_.sqrMagnitude() < 1e-4f) heading_ = want;
  position = carPos - heading_ * distance + Vector3::up() * height;
  lookAt = carPos + Vector3::up() * lookHeight + v * lookAhead;
  return true;
}

void DrivingCamera::Snap() {
  CarController* car = playerCar.get();
  if (!car) return;
  Vector3 f = car->transform().forward();
  Vector3 flat{f.x, 0, f.z};
  heading_ = flat.sqrMagnitude() > 1e-4f ? flat.normalized() : Vector3::forward();
  Vector3 pos, look;
  if (!Desired(pos, look)) return;
  // Speed left over from before the jump would carry the camera past its new place.
  velocity_ = {};
  transform().position(pos);
  if ((look - pos).sqrMagnitude() > 1e-6f) transform().rotation(Quaternion::LookRotation(look - pos));
}

void DrivingCamera::LateUpdate() {
  Vector3 pos, look;
  if (!Desired(pos, look)) return;
  Transform& t = transform();
  float dt = Time::deltaTime();
  if (Vector3::Distance(t.position(), pos) > cutDistance) {
    Snap();
    return;
  }
  // Comes after the distance check, so a respawn still cuts while time stands still.
  if (dt <= 0) return;
  Vector3 p = Vector3::SmoothDamp(t.position(), pos, velocity_, positionSmoothTime, dt);
  t.position(p);
  if ((look - p).sqrMagnitude() > 1e-6f) {
    Quaternion want = Quaternion::LookRotation(look - p);
    // The exponential makes the turn independent of frame rate: damping 10 over 0.02 s covers
    // about 18 % of what remains.
    t.rotation(Quaternion::Slerp(t.rotation(), want, 1.0f - std::exp(-rotationDamping * dt)));
  }
}

}  // namespace engine
