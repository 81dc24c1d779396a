// The window's translation of SDL keys, controller buttons and axes into the engine's input terms.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/key_map.h"

namespace engine {
namespace {

// Checks the translation from SDL's input values to the engine's with tables of input and expected
// result, one for keys, one for controller buttons and one for axes. Each conversion is a plain
// function of its arguments, so no window or controller is needed and the cases can run in any
// order.
TEST(KeyMap, KeysTheGameReads) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  // Several SDL keys may share one engine key: the Android back key acts as Escape and the
  // keypad's Enter as Return. Keys without a counterpart, such as Caps Lock, give None.
  const Case cases[] = {
      {SDLK_UP, KeyCode::UpArrow},       {SDLK_DOWN, KeyCode::DownArrow},   {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_w, KeyCode::W},              {SDLK_a, KeyCode::A},
      {SDLK_s, KeyCode::S},              {SDLK_d, KeyCode::D},              {SDLK_p, KeyCode::P},
      {SDLK_z, KeyCode::Z},              {SDLK_0, KeyCode::Alpha0},         {SDLK_9, KeyCode::Alpha9},
      {SDLK_ESCAPE, KeyCode::Escape},    {SDLK_AC_BACK, KeyCode::Escape},   {SDLK_SPACE, KeyCode::Space},
      {SDLK_RETURN, KeyCode::Return},    {SDLK_KP_ENTER, KeyCode::Return},  {SDLK_F1, KeyCode::F1},
      {SDLK_F11, KeyCode::F11},          {SDLK_F12, KeyCode::F12},          {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_CAPSLOCK, KeyCode::None},   {SDLK_F13, KeyCode::None},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromSdlKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(KeyMap, ControllerButtonsAreJoystickKeys) {
  struct Case {
    SDL_GameControllerButton button;
    KeyCode key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickA},         {SDL_CONTROLLER_BUTTON_B, KeyCode::JoystickB},
      {SDL_CONTROLLER_BUTTON_X, KeyCode::JoystickX},         {SDL_CONTROLLER_BUTTON_Y, KeyCode::JoystickY},
      {SDL_CONTROLLER_BUTTON_BACK, KeyCode::JoystickBack},   {SDL_CONTROLLER_BUTTON_START, KeyCode::JoystickStart},
      {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::None},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromSdlButton(c.button), c.key) << c.button;
}

TEST(KeyMap, AxesAreNamedScaledAndDeadZoned) {
  struct Case {
    SDL_GameControllerAxis axis;
    int raw;
    const char* name;
    float value;
  };
  // The raw range is lopsided, -32768 to 32767, yet both ends must read as full tilt. The value
  // 2000 is about 6% of the range and falls in the dead zone.
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, "LeftX", 1.0f},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, "LeftX", -1.0f},
      {SDL_CONTROLLER_AXIS_LEFTX, 2000, "LeftX", 0.0f},   // a resting stick's noise
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, "LeftY", 1.0f},  // pushed up: SDL reports negative
      {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "RightY", -1.0f},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "TriggerR", 1.0f},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, "TriggerL", 0.0f},
  };
  for (const Case& c : cases) {
    // Stops the test on a null name, which could not be printed in the later messages.
    ASSERT_NE(GamepadAxisFromSdl(c.axis), nullptr);
    EXPECT_STREQ(GamepadAxisFromSdl(c.axis), c.name);
    EXPECT_NEAR(GamepadAxisValue(c.axis, c.raw), c.value, 1e-3f) << c.name << " " << c.raw;
  }
  // Half tilt, past the dead zone, reads between the dead zone and full.
  float half = GamepadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, 16384);
  // 16384 is half the range, so plain scaling would give about 0.5. Measuring from the dead zone's
  // edge gives less: with an edge at 0.2, (0.5 - 0.2) / 0.8 = 0.375.
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.5f);
}

}  // namespace
}  // namespace engine
