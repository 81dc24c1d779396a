/*
 * Each LateUpdate turns the object towards the target's offset position, wholly or by a share of
 * the remaining angle.
 */
#include "engine/vehicle/smooth_look_at.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace engine {

REFLECT(SmoothLookAt, target, targetOffset, damping, smooth);

void SmoothLookAt::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  Transform& me = transform();
  Vector3 d = t->position() + targetOffset - me.position();
  if (d.sqrMagnitude() < 1e-8f) return;
  Quaternion want = Quaternion::LookRotation(d);
  // Real time: a ramp camera keeps turning in slow motion.
  float dt = Time::unscaledDeltaTime();
  // The share depends on elapsed time, not frame count: damping 6 over 0.1 s covers about 45 %.
  if (smooth && dt > 0) me.rotation(Quaternion::Slerp(me.rotation(), want, 1.0f - std::exp(-damping * dt)));
  else me.rotation(want);
}

}  // namespace engine
