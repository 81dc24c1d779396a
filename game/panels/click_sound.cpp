#include "game/panels/click_sound.h"

namespace game {

void PlayButtonSound() {
  // The audio manager (BKMusic) plays "Sounds/Button"; until it is part of the build the click is silent.
}

}  // namespace game
