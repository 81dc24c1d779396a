// Vaulter — the chequered band of the start gantry, the finish gate and the lap line: two rows of black and white
// squares between orange trims on both faces of a beam, navy on top and underneath, built as one mesh with its
// colours in the vertices (no texture for the software renderer to look up on every pixel).
//
// On an object with a MeshFilter and a vertex-coloured MeshRenderer, centred on the beam. The track builder sets
// `width` to its gate's and calls Build.
#pragma once

#include "engine/core/core.h"
#include "game/track/track_mesh.h"

namespace game {

/// The gantries' colours (the game's navy and orange; the chequer's black).
inline constexpr engine::Color kGantryNavy{0.11f, 0.17f, 0.29f, 1};
inline constexpr engine::Color kGantryOrange{1.0f, 0.54f, 0.11f, 1};
inline constexpr engine::Color kGantryBlack{0.08f, 0.08f, 0.1f, 1};

/// The beam from x0 to x1 and y0 to y1, `depth` deep round z = 0, into `m`.
void AddChequerBeam(MeshData& m, float x0, float x1, float y0, float y1, float depth);

class ChequerBanner : public engine::Component {
 public:
  float width = 14;
  float height = 1.6f;
  float depth = 0.3f;

  /// Builds the mesh to the current size (Awake does it; call again after changing the size).
  void Build();

  void Awake() override;
};

}  // namespace game
