#include "game/level/ramp_controller.h"

namespace game {

REFLECT(RampController, camera, lookAt, isCameraSwitched);

void RampController::Start() {
  if (engine::GameObject* cam = camera.get()) cam->SetActive(false);
}

void RampController::SwitchCamera(engine::GameObject& car) {
  if (isCameraSwitched) {
    ResetCamera();
    return;
  }
  isCameraSwitched = true;
  if (engine::GameObject* cam = camera.get()) cam->SetActive(true);
  if (engine::SmoothLookAt* look = lookAt.get()) {
    look->target = &car.transform();
    look->enabled(true);
  }
  Invoke("ResetCamera", kShowSeconds, [this] { ResetCamera(); });
}

void RampController::ResetCamera() {
  // A camera switched off early must not be cut short by the timer of an earlier jump when it shows again.
  CancelInvoke("ResetCamera");
  isCameraSwitched = false;
  engine::Time::timeScale(1);
  if (engine::GameObject* cam = camera.get()) cam->SetActive(false);
  if (engine::SmoothLookAt* look = lookAt.get()) look->enabled(false);
}

}  // namespace game
