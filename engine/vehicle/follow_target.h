// Vaulter engine — FollowTarget: keeps its object with a target (a shadow, a minimap camera, a marker).
//
// Every frame it goes to the target's position plus `offset` (in the target's heading frame when
// `offsetInTargetSpace`), optionally turning with the target's heading, eased by `smoothTime` (0: exactly).
#pragma once

#include "engine/core/object.h"

namespace engine {

class FollowTarget : public Component {
 public:
  Ref<Transform> target;
  Vector3 offset;
  bool offsetInTargetSpace = false;
  bool followRotation = false;  // the target's heading only: pitch and roll stay level
  float smoothTime = 0.0f;

  void LateUpdate() override;

 private:
  Vector3 velocity_;
};

}  // namespace engine
