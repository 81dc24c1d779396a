// Vaulter — the click every panel button makes.
#pragma once

namespace game {

/// Plays "Sounds/Button" through the audio manager.
void PlayButtonSound();

}  // namespace game
