/*
 * Places the object at the target's position plus the offset in LateUpdate, once the frame's
 * updates have moved the target.
 */
#include "engine/vehicle/follow_target.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace engine {

REFLECT(FollowTarget, target, offset, offsetInTargetSpace, followRotation, smoothTime);

void FollowTarget::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  Vector3 f = t->forward();
  Vector3 flat{f.x, 0, f.z};
  // A target pointing straight up or down has no level heading, so the world's axes stand in for
  // it.
  Quaternion heading = flat.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(flat) : Quaternion::identity();
  Vector3 want = t->position() + (offsetInTargetSpace ? heading * offset : offset);
  Transform& me = transform();
  float dt = Time::deltaTime();
  if (smoothTime > 0 && dt > 0) me.position(Vector3::SmoothDamp(me.position(), want, velocity_, smoothTime, dt));
  else me.position(want);
  if (followRotation) me.rotation(heading);
}

}  // namespace engine
