// Vaulter — a camera that zooms in while it is on: from StartFielOfView down to 20 degrees at 20 degrees a second.
#pragma once

#include "engine/core/core.h"
#include "engine/render/camera.h"

namespace game {

class FieldOfViewWithTime : public engine::Component {
 public:
  float StartFielOfView = 60;
  /// The camera zoomed; empty: the camera on this object.
  engine::Ref<engine::Camera> camera;
  float currentFieldOfView = 60;

  static constexpr float kDegreesPerSecond = 20.0f;
  static constexpr float kNarrowest = 20.0f;

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void Apply();
};

}  // namespace game
