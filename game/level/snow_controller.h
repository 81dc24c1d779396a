// Vaulter — keeps the rain (or snow) above and a little ahead of the camera, turned with its heading.
#pragma once

#include "engine/core/core.h"
#include "engine/render/camera.h"

namespace game {

class SnowController : public engine::Component {
 public:
  /// The camera followed; empty: the main camera.
  engine::Ref<engine::Camera> Camera;
  /// The precipitation object moved.
  engine::Ref<engine::GameObject> RainFallParticleSystem;
  float RainHeight = 25;
  float RainForwardOffset = -7;

  void Update() override;
};

}  // namespace game
