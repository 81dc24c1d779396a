/*
 * Exposes the button's three events to templates by name.
 */
#include "game/ui/game_button.h"

namespace game {

REFLECT(GameButton, onPointerDown, onPointerUp, onPointerEnter);

}  // namespace game
