// Vaulter UI — rounded boxes: their distance function and the split of a box's quad into rim and interior.
//
// A rounded panel or its soft shadow is coloured by the distance to a rounded box, worked out per pixel in the
// shape shader. Only the rim needs it: deeper inside than the anti-aliased (or blurred) edge the coverage is
// exactly one, so those pixels are drawn flat, which on a software renderer costs a fraction of the distance maths.
#pragma once

#include "engine/core/math.h"

namespace engine::ui {

/// Signed distance from `p` (relative to the box's centre) to a box of half size hw × hh with corner radius r
/// (negative inside). The shape shader computes the same.
float RoundedBoxDistance(Vector2 p, float hw, float hh, float r);

/// The quad of a rounded box, cut into rectangles (relative to the box's centre) that tile it without overlap.
/// Corners are kept as the cut positions themselves, so neighbours share their edges exactly (no seams).
struct RoundedBoxCells {
  struct Cell {
    float x0, y0, x1, y1;
  };
  static constexpr int kMax = 24;
  Cell rim[kMax];       // need the distance maths
  int rimCount = 0;
  Cell interior[kMax];  // coverage exactly one: drawn flat
  int interiorCount = 0;
};

/// Cuts the quad of a box of half size hw × hh and corner radius r, grown by `grow` on every side, into rim and
/// interior: a point lies in the interior only when it is at least `inset` inside the box's edge. Convex, so a cell
/// whose four corners are that deep is that deep throughout.
RoundedBoxCells SplitRoundedBox(float hw, float hh, float r, float grow, float inset);

}  // namespace engine::ui
