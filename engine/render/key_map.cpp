/*
 * Maps SDL input codes onto engine codes and names, and scales raw axis readings. The functions
 * keep no state, so they can be called in any order. Codes that are not listed come back as
 * KeyCode::None or nullptr, which callers have to expect. An axis event takes two calls: one for
 * the name, one for the value.
 */
#include "engine/render/key_map.h"

#include <SDL.h>

#include <cmath>

namespace engine {

KeyCode KeyCodeFromSdlKey(int k) {
  // These three ranges need letters, digits and function keys to be consecutive in KeyCode as they
  // are in SDL: SDLK_c is 2 past SDLK_a, so it becomes A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    // Both enter keys give Return, so callers cannot tell them apart.
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_AC_BACK: return KeyCode::Escape;  // the back button of phones and some keyboards
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

KeyCode KeyCodeFromSdlButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickY;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickBack;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickLeftBumper;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickRightBumper;
    default: return KeyCode::None;
  }
}

const char* GamepadAxisFromSdl(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "TriggerL";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "TriggerR";
    default: return nullptr;
  }
}

float GamepadAxisValue(int a, int raw) {
  // The 16-bit range is uneven, so each sign has its own divisor: -32768 gives exactly -1 and
  // 32767 exactly 1.
  float v = static_cast<float>(raw) / (raw < 0 ? 32768.0f : 32767.0f);
  // Triggers return here, before the sign flip and the stick dead zone. Raw 600 is about 0.018 and
  // counts as released.
  if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
    return v < 0.02f ? 0.0f : std::fmin(v, 1.0f);
  // SDL's stick y grows downwards; the game's "up" is positive.
  if (a == SDL_CONTROLLER_AXIS_LEFTY || a == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
  constexpr float kDeadZone = 0.12f;
  float m = std::fabs(v);
  if (m < kDeadZone) return 0.0f;
  // Measuring from the edge of the dead zone avoids a jump there: a reading of 0.5 becomes 0.38 /
  // 0.88, about 0.43.
  float scaled = (m - kDeadZone) / (1.0f - kDeadZone);  // still reaches 1 at full tilt
  return std::copysign(std::fmin(scaled, 1.0f), v);
}

}  // namespace engine
