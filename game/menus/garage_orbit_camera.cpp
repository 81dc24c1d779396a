/*
 * Advances one angle by time and by dragging, then places the camera from it in LateUpdate, after
 * the Update calls.
 */
#include "game/menus/garage_orbit_camera.h"

#include <cmath>

namespace game {

REFLECT(GarageOrbitCamera, target, distance, height, orbitSpeed, dragSpeed, angle);

void GarageOrbitCamera::LateUpdate() {
  angle += orbitSpeed * engine::Time::deltaTime();
  if (engine::Input::GetMouseButton(0)) {
    const float x = engine::Input::mousePosition().x;
    // The first frame of a press only records the position, so the view does not jump; after that,
    // 10 pixels add 3 degrees at 0.3.
    if (dragging_) angle += (x - lastX_) * dragSpeed;
    dragging_ = true;
    lastX_ = x;
  } else {
    dragging_ = false;
  }
  angle = std::fmod(angle, 360.0f);
  Place();
}

void GarageOrbitCamera::Place() {
  engine::Transform* t = target.get();
  if (!t) return;
  const float a = angle * engine::Mathf::Deg2Rad;
  const engine::Vector3 c = t->position();
  transform().position(c + engine::Vector3{std::sin(a) * distance, height, std::cos(a) * distance});
  transform().LookAt(c);
}

}  // namespace game
