/*
 * Registers both clipping components for reflection, listing showMaskGraphic for Mask.
 */
#include "engine/ui/mask.h"

#include "engine/core/reflect.h"

namespace engine::ui {

REFLECT(RectMask2D);
REFLECT(Mask, showMaskGraphic);

}  // namespace engine::ui
