// Vaulter — the click every panel button makes.
#pragma once

namespace game {

/// Plays "Sounds/Button" through the audio manager (nothing when no audio manager is live).
void PlayButtonSound();

}  // namespace game
