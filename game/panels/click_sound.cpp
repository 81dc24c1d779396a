/*
 * Gives panels one shared call for the button sound, through BKMusic.
 */
#include "game/panels/click_sound.h"

#include "game/ui/bk_music.h"

namespace game {

void PlayButtonSound() { BKMusic::Instance().PlaySound("Sounds/Button"); }

}  // namespace game
