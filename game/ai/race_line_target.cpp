#include "game/ai/race_line_target.h"

#include <cstring>

#include "game/ai/tavik_smart_ai_car.h"

namespace game {

REFLECT(RaceLineTarget, car, lookAhead);

void RaceLineTarget::FixedUpdate() {
  TavikSmartAICar* c = car.get();
  TavikWaypointsContainer* loop = c ? c->waypointsContainer.get() : nullptr;
  if (!loop || loop->count() == 0) return;
  const engine::Vector3 point = loop->Point(c->currentWaypoint + lookAhead);
  // Written again only when it would move: the point changes a few times a lap, and every write makes each pose
  // read after it walk its chain again.
  engine::Transform& t = transform();
  const engine::Matrix4x4 frame = t.parent() ? t.parent()->localToWorldMatrix() : engine::Matrix4x4::identity();
  if (written_ && point == writtenPoint_ && t.localPosition() == writtenLocal_ &&
      std::memcmp(frame.m, writtenFrame_.m, sizeof frame.m) == 0)
    return;
  t.position(point);
  written_ = true;
  writtenPoint_ = point;
  writtenLocal_ = t.localPosition();
  writtenFrame_ = frame;
}

}  // namespace game
