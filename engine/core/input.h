// Vaulter engine — input facade.
//
// Keys, axes, pointer, touches and gamepad as the game reads them. The window backend (SDL) feeds it; tests feed it
// directly with the Set* functions. Edges (GetKeyDown/GetKeyUp) are computed once per frame, so a key pressed and
// read in the same frame reads down in that frame only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class KeyCode : int {
  None = 0, Escape, Return, Space, Tab, Backspace,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  // Gamepad buttons, reported as keys.
  JoystickA, JoystickB, JoystickX, JoystickY, JoystickBack, JoystickStart, JoystickLeftBumper, JoystickRightBumper,
  Count
};
/// "Escape", "Space", "A", "UpArrow"…; KeyCode::None when unknown.
KeyCode KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode k);

struct Touch {
  int fingerId = 0;
  Vector2 position;
  enum class Phase { Began, Moved, Stationary, Ended, Canceled } phase = Phase::Began;
};

namespace Input {
bool GetKey(KeyCode k);
bool GetKeyDown(KeyCode k);
bool GetKeyUp(KeyCode k);
/// "Horizontal" (A/D, arrows, left stick x) and "Vertical" (W/S, arrows, left stick y), smoothed towards the raw
/// value at 3 units per second, snapping through zero on reversal; "Mouse X"/"Mouse Y" are pointer deltas.
float GetAxis(const std::string& axis);
float GetAxisRaw(const std::string& axis);
/// The back key: Escape or the gamepad's back button, pressed this frame and not yet used by anyone.
bool GetBackDown();
/// Whoever answers a back press (closes a dialog, pauses) uses it up: GetBackDown() reads false for the rest of
/// the frame, so one press closes one thing, the topmost, however many screens listen for the key.
void UseBackPress();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// Pointer position in window pixels, origin bottom-left (the UI's convention).
Vector2 mousePosition();
/// Mouse-wheel movement of this frame in notches (y > 0: away from the player).
Vector2 mouseScrollDelta();
const std::vector<Touch>& touches();
int touchCount();
/// True when the last input was a touch (a key, gamepad button or mouse button since then makes it false): the
/// on-screen driving pads show only for players who drive by touch.
bool touchLastUsed();
/// Gamepad sticks and triggers, -1 … 1 (triggers 0 … 1): "LeftX", "LeftY", "RightX", "RightY", "TriggerL", "TriggerR".
float GetGamepadAxis(const std::string& axis);
bool gamepadConnected();
/// Screen size in pixels (the UI scaler reads it).
Vector2 screenSize();

// ---- Feeding (backend and tests) ----
void SetKey(KeyCode k, bool down);
void SetMouseButton(int button, bool down);
void SetMousePosition(Vector2 p);
void AddMouseScroll(Vector2 notches);
void SetTouches(std::vector<Touch> touches);
void SetGamepadAxis(const std::string& axis, float value);
void SetGamepadConnected(bool connected);
/// On-screen controls add to an axis ("Horizontal", "Vertical"): the raw axis is the sum, clamped to -1 … 1.
void SetVirtualAxis(const std::string& axis, float value);
void SetScreenSize(Vector2 size);
/// Called by the Runtime at the start of each frame's input step: computes edges and smooths axes.
void NewFrame(float unscaledDt);
/// Releases every key and button (focus lost, tests).
void Reset();
}  // namespace Input

}  // namespace engine
