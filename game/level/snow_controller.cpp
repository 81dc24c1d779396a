/*
 * Each frame puts the precipitation object at the camera, shifts it by the two offsets and copies
 * only the camera's yaw, so looking up or down never tilts it.
 */
#include "game/level/snow_controller.h"

namespace game {

REFLECT(SnowController, Camera, RainFallParticleSystem, RainHeight, RainForwardOffset);

void SnowController::Update() {
  engine::GameObject* rain = RainFallParticleSystem.get();
  if (!rain) return;
  engine::Camera* cam = Camera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  engine::Transform& t = rain->transform();
  t.position(cam->transform().position());
  t.Translate({0, RainHeight, RainForwardOffset});
  t.eulerAngles({0, cam->transform().eulerAngles().y, 0});
}

}  // namespace game
