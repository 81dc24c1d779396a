// Vaulter UI — clipping: children of a RectMask2D (or a Mask) are cut to its rectangle on screen, both when drawn
// (scissor) and when hit-tested (a hidden list item cannot be clicked). Nested masks intersect.
// The clip is the axis-aligned screen rectangle of the masking element, so masks are meant for unrotated views
// such as scroll viewports.
#pragma once

#include "engine/core/object.h"

namespace engine::ui {

class RectMask2D : public Component {};

/// As RectMask2D; showMaskGraphic off hides the mask object's own graphic (it still takes the pointer).
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

}  // namespace engine::ui
