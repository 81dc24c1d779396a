/*
 * Works out a graphic's final colour from its run-time multipliers and accepts hits by default.
 */
#include "engine/ui/graphic.h"

#include "engine/core/reflect.h"

namespace engine::ui {

REFLECT(Graphic, color, raycastTarget);

Color Graphic::drawColor() const {
  Color c = color * tintColor;
  c.a *= alphaMultiplier;
  return c;
}

bool Graphic::IsRaycastLocationValid(Vector2) { return true; }

}  // namespace engine::ui
