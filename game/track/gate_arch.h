// Vaulter — the shape of a checkpoint gate: an arch over the road (two legs and a beam), built as one mesh so that
// the whole gate turns green at once, with its trigger sized to the opening.
//
// On the gate's root, next to a MeshFilter, a MeshRenderer and the gate's BoxCollider trigger. The track builder
// sets `width` to the road's width plus a margin; an `inner` light bar under the beam is stretched to fit.
#pragma once

#include "engine/core/core.h"

namespace game {

class GateArch : public engine::Component {
 public:
  /// Outer width and height of the arch, metres.
  float width = 14;
  float height = 6.5f;
  /// Thickness of the legs and the beam, and the depth of the arch along the road.
  float thickness = 0.7f;
  float depth = 0.8f;
  /// How deep (along the road) the trigger reaches.
  float triggerDepth = 3;
  /// Optional bar under the beam, resized to the opening.
  engine::Ref<engine::Transform> inner;

  /// Builds the mesh and sizes the trigger and the inner bar (Awake does it; call again after changing the sizes).
  void Build();

  void Awake() override;
};

}  // namespace game
