/*
 * Moves its object along a smooth curve through timed keys. OnEnable restarts the clock and poses
 * the object at once, Update advances the clock by the frame time, and both end in Apply, which
 * gets a position and a look-at point from Evaluate. The keys must be in ascending time order.
 */
#include "game/track/story_camera_path.h"

#include <algorithm>

namespace game {

using engine::Vector3;

REFLECT(StoryCameraPath);

namespace {
// Catmull-Rom through p1 → p2 with neighbours p0 and p3: passes every key and keeps the speed smooth across them.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
}  // namespace

void StoryCameraPath::OnEnable() {
  elapsed_ = 0;
  Apply();
}

void StoryCameraPath::Update() {
  elapsed_ += engine::Time::deltaTime();
  Apply();
}

void StoryCameraPath::Evaluate(float t, Vector3& position, Vector3& lookAt) const {
  if (keys.empty()) return;
  if (keys.size() == 1 || t <= keys.front().time) {
    position = keys.front().position;
    lookAt = keys.front().lookAt;
    return;
  }
  if (t >= keys.back().time) {
    position = keys.back().position;
    lookAt = keys.back().lookAt;
    return;
  }
  size_t i = 0;
  while (i + 2 < keys.size() && t > keys[i + 1].time) ++i;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  // The first and last spans lack an outer neighbour, so their own end key stands in for it.
  const Key& before = i > 0 ? keys[i - 1] : a;
  const Key& after = i + 2 < keys.size() ? keys[i + 2] : b;
  // The floor of 1 ms avoids a division by zero when two keys share a time.
  float u = std::clamp((t - a.time) / std::max(b.time - a.time, 1e-3f), 0.0f, 1.0f);
  // Half smoothstep, half linear: 0.25 becomes 0.203. The slope at a key is halved, not zero, so
  // the flight slows there without stopping.
  u = u * u * (3 - 2 * u) * 0.5f + u * 0.5f;  // ease a little at every key
  position = CatmullRom(before.position, a.position, b.position, after.position, u);
  lookAt = CatmullRom(before.lookAt, a.lookAt, b.lookAt, after.lookAt, u);
}

void StoryCameraPath::Apply() {
  if (keys.empty()) return;
  Vector3 p, look;
  Evaluate(elapsed_, p, look);
  transform().position(p);
  // Within 1 cm of the look-at point there is no usable direction, so the last rotation is kept.
  if ((look - p).sqrMagnitude() > 1e-4f) transform().rotation(engine::Quaternion::LookRotation(look - p));
}

}  // namespace game
