// Vaulter render — the pass after the UI: cameras marked drawOverUI draw here, on top of the panels.
//
// A panel that shows a 3D object (a car on a stand) points such a camera at the object, sets the camera's rectangle
// to its frame on screen and clears only depth, so the panel's own picture stays behind the object. Install it
// with the renderer:  Runtime::Current().System<OverlayCameraPass>();
#pragma once

#include "engine/core/runtime.h"

namespace engine {

class OverlayCameraPass : public RuntimeSystem {
 public:
  /// After the UI (which uses 100).
  int order() const override { return 200; }
  void OnRender() override;
};

}  // namespace engine
