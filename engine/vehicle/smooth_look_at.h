// Vaulter engine — SmoothLookAt: turns its object to face a target, eased (a ramp camera watching the car fly).
#pragma once

#include "engine/core/object.h"

namespace engine {

class SmoothLookAt : public Component {
 public:
  Ref<Transform> target;
  Vector3 targetOffset{0, 0.5f, 0};  // aim this far above the target's origin (world space)
  float damping = 6.0f;              // higher turns quicker
  bool smooth = true;                // off: face the target exactly every frame

  void LateUpdate() override;
};

}  // namespace engine
