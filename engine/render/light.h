// Vaulter render — the sun: one directional light with soft shadows.
//
// The light shines along its transform's forward axis. The first enabled light lights the scene; its shadow map
// covers `shadowDistance` metres around the camera, so shadows stay sharp near the car and fade out into the fog.
#pragma once

#include "engine/core/object.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  /// How dark shadows get: 0 none, 1 only ambient light left.
  float shadowStrength = 0.8f;
  /// Radius of the shadowed area around the camera, in metres.
  float shadowDistance = 70.0f;

  /// The enabled light that lights the scene (the first one), or nullptr.
  static Light* sun();
  Vector3 direction() const { return transform().forward(); }

  void Awake() override;
};

}  // namespace engine
