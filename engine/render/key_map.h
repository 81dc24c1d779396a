// Vaulter render — SDL's key, button and axis codes in the engine's terms (used by the window).
#pragma once

#include "engine/core/input.h"

namespace engine {

/// The engine key for an SDL keycode (SDL_Keycode); KeyCode::None for keys the game does not use.
KeyCode KeyCodeFromSdlKey(int sdlKeycode);
/// The engine key for an SDL game-controller button (SDL_GameControllerButton); KeyCode::None when unmapped.
KeyCode KeyCodeFromSdlButton(int sdlButton);
/// The Input axis name for an SDL game-controller axis ("LeftX", …, "TriggerR"); nullptr when unmapped.
const char* GamepadAxisFromSdl(int sdlAxis);
/// An SDL axis reading (-32768 … 32767) as the Input value: sticks -1 … 1 with up positive and a small dead zone
/// so that a resting stick does not steer; triggers 0 … 1.
float GamepadAxisValue(int sdlAxis, int raw);

}  // namespace engine
