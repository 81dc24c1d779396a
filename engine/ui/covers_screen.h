// Vaulter UI — whether the laid-out UI hides the whole screen: one picture over all of it with no see-through
// pixel (a panel's full-screen background at full opacity). The 3D view beneath such a frame need not be drawn.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

/// True when an element of `tree` is an Image that covers every pixel of a screen of `screenSize` with opaque
/// colour: a plain or nine-sliced rectangle, not rotated, unclipped (or clipped to no less than the screen), at full
/// opacity after its CanvasGroups, over a sprite whose pixels are all opaque (or no sprite). Pictures not decoded
/// yet count as see-through.
bool CoversScreen(const UITree& tree, Vector2 screenSize);
/// The last node of `tree` (in draw order) that covers the screen so, or -1: nothing drawn before it shows.
int LastNodeCoveringScreen(const UITree& tree, Vector2 screenSize);

}  // namespace engine::ui
