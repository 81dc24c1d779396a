// Vaulter — the gantry over the start line: two towers banded in the game's orange, a beam with a chequered band
// and a row of green start lights, built as two meshes with their colours in the vertices (the frame, lit, and the
// lights, glowing), so the whole gantry costs a few hundred triangles and two draws.
//
// On the gantry's root; `frame` and `lights` are children with a MeshFilter and a MeshRenderer each (vertex colours,
// the lights unlit). The track builder sets `width` to the road's width plus a margin and calls Build.
#pragma once

#include "engine/core/core.h"

namespace game {

class StartGantry : public engine::Component {
 public:
  /// Width between the towers' inner faces and height to the top of the beam, metres.
  float width = 14;
  float height = 7.5f;
  engine::Ref<engine::Transform> frame;
  engine::Ref<engine::Transform> lights;

  /// Builds both meshes to the current size (Awake does it; call again after changing the size).
  void Build();

  void Awake() override;
};

}  // namespace game
