#include "game/level/player_control.h"

#include "engine/physics/physics.h"

namespace game {

REFLECT(PlayerControl, walk, run, speed);

void PlayerControl::Start() { walk = speed; }

void PlayerControl::Update() {
  const float vertical = engine::Input::GetAxis("Vertical");
  const float horizontal = engine::Input::GetAxis("Horizontal");
  speed = engine::Input::GetKeyDown(engine::KeyCode::LeftShift) ? speed * run : walk;
  engine::Transform& t = transform();
  moveDirection = (t.forward() * vertical + t.right() * horizontal) * speed * engine::Time::deltaTime();
  // The engine has no character controller: the character is moved directly, without sliding along walls.
  t.position(t.position() + moveDirection);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(t.position() + t.forward() * kProbeAhead, engine::Vector3::down(), hit))
    t.position(t.position() + engine::Vector3{0, hit.point.y - t.position().y, 0});
}

}  // namespace game
