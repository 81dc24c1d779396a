// Vaulter — per-layer draw distances for the camera it sits on: small props (layer 14) vanish beyond 120 m,
// decorations (16) beyond 80 m, details (21) beyond 60 m; everything else goes as far as the far plane.
#pragma once

#include "engine/core/core.h"

namespace game {

class LayerCullingScript : public engine::Component {
 public:
  static constexpr int kPropsLayer = 14, kDecorLayer = 16, kDetailLayer = 21;

  void Start() override;
};

}  // namespace game
