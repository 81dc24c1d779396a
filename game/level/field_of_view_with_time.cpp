/*
 * Narrows a camera's field of view steadily while enabled, starting afresh at each enabling.
 */
#include "game/level/field_of_view_with_time.h"

#include <algorithm>

namespace game {

REFLECT(FieldOfViewWithTime, StartFielOfView, camera, currentFieldOfView);

void FieldOfViewWithTime::OnEnable() {
  if (!camera) camera = GetComponent<engine::Camera>();
  currentFieldOfView = StartFielOfView;
  Apply();
}

void FieldOfViewWithTime::FixedUpdate() {
  // From 60 degrees the limit of 20 is reached after (60 - 20) / 20 = 2 seconds, then held.
  currentFieldOfView = std::max(currentFieldOfView - kDegreesPerSecond * engine::Time::fixedDeltaTime(), kNarrowest);
  Apply();
}

void FieldOfViewWithTime::Apply() {
  if (engine::Camera* cam = camera.get()) cam->fieldOfView = currentFieldOfView;
}

}  // namespace game
