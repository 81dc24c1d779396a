/*
 * Collects key, mouse, touch and gamepad events and serves them to the game as one consistent
 * picture per frame. The Set functions write into a single shared state: presses and releases wait
 * in pending arrays until NewFrame moves them to the down and up arrays that the getters read. An
 * edge fed between two NewFrame calls therefore shows after the second and is gone after the
 * third. NewFrame also eases the two driving axes from the keys, stick and virtual values current
 * at that moment. Nothing here locks, so feeding and reading belong on one thread.
 */
#include "engine/core/input.h"

#include <array>
#include <cmath>
#include <map>

namespace engine {

namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);
// Indexed by the KeyCode value, so the order must match the enum exactly. Too few names would
// leave null pointers at the end, which KeyCodeFromName would then compare against.
const char* const kKeyNames[kKeys] = {
    "None", "Escape", "Return", "Space", "Tab", "Backspace", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "JoystickA", "JoystickB", "JoystickX", "JoystickY",
    "JoystickBack", "JoystickStart", "JoystickLeftBumper", "JoystickRightBumper"};

// The held arrays follow the setters at once, the pending arrays gather edges for the next frame,
// and down and up are the current frame's edges.
struct InputState {
  std::array<bool, kKeys> held{}, pendingDown{}, pendingUp{}, down{}, up{};
  std::array<bool, 3> mouseHeld{}, mousePendingDown{}, mousePendingUp{}, mouseDown{}, mouseUp{};
  Vector2 mouse, lastMouse, mouseDelta;
  Vector2 scroll, pendingScroll;
  std::vector<Touch> touches;
  std::map<std::string, float> pad;
  std::map<std::string, float> virtualAxes;
  std::map<std::string, float> smoothed;
  bool padConnected = false;
  bool touchLast = false;
  bool backUsed = false;  // this frame's back press was answered
  Vector2 screen{1280, 720};
};
// Built on the first call, so the state exists even when another file's static initialiser asks
// for input.
InputState& S() {
  static InputState s;
  return s;
}
// Counting down as held lets a tap that was pressed and released between two frames still read as
// pressed for one frame.
bool Held(KeyCode k) { return S().held[static_cast<int>(k)] || S().down[static_cast<int>(k)]; }

// Sums keys, left stick and virtual axis, then clamps: D held with the stick at 0.5 gives 1.5,
// returned as 1. A stick value of 0.1 counts as 0, while 0.2 passes unscaled. The mouse axes
// return early and are not clamped, so a 30 pixel move reads 3.0. Another name yields just its
// virtual value, or 0.
float RawAxis(const std::string& axis) {
  auto& s = S();
  float v = 0;
  auto pad = [&](const char* n) {
    auto it = s.pad.find(n);
    float x = it == s.pad.end() ? 0.0f : it->second;
    return std::fabs(x) < 0.15f ? 0.0f : x;  // stick dead zone
  };
  if (axis == "Horizontal") {
    v = (Held(KeyCode::RightArrow) || Held(KeyCode::D) ? 1.0f : 0.0f) -
        (Held(KeyCode::LeftArrow) || Held(KeyCode::A) ? 1.0f : 0.0f) + pad("LeftX");
  } else if (axis == "Vertical") {
    v = (Held(KeyCode::UpArrow) || Held(KeyCode::W) ? 1.0f : 0.0f) -
        (Held(KeyCode::DownArrow) || Held(KeyCode::S) ? 1.0f : 0.0f) + pad("LeftY");
  } else if (axis == "Mouse X") {
    return s.mouseDelta.x * 0.1f;
  } else if (axis == "Mouse Y") {
    return s.mouseDelta.y * 0.1f;
  }
  if (auto it = s.virtualAxes.find(axis); it != s.virtualAxes.end()) v += it->second;
  return std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
  for (int i = 1; i < kKeys; ++i)
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}
const char* KeyCodeName(KeyCode k) {
  int i = static_cast<int>(k);
  return i >= 0 && i < kKeys ? kKeyNames[i] : "None";
}

namespace Input {
bool GetKey(KeyCode k) { return Held(k); }
bool GetKeyDown(KeyCode k) { return S().down[static_cast<int>(k)]; }
bool GetKeyUp(KeyCode k) { return S().up[static_cast<int>(k)]; }
float GetAxisRaw(const std::string& axis) { return RawAxis(axis); }
// NewFrame fills smoothed values for Horizontal and Vertical; before the first frame, or for
// another name, the raw value stands in.
float GetAxis(const std::string& axis) {
  if (axis == "Mouse X" || axis == "Mouse Y") return RawAxis(axis);
  auto it = S().smoothed.find(axis);
  return it == S().smoothed.end() ? RawAxis(axis) : it->second;
}
bool GetBackDown() {
  return !S().backUsed && (GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::JoystickBack));
}
// Hides the press from GetBackDown alone; GetKeyDown(Escape) still reports it. NewFrame clears the
// flag.
void UseBackPress() { S().backUsed = true; }
bool GetMouseButton(int b) { return b >= 0 && b < 3 && (S().mouseHeld[b] || S().mouseDown[b]); }
bool GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vector2 mousePosition() { return S().mouse; }
Vector2 mouseScrollDelta() { return S().scroll; }
const std::vector<Touch>& touches() { return S().touches; }
int touchCount() { return static_cast<int>(S().touches.size()); }
float GetGamepadAxis(const std::string& axis) {
  auto it = S().pad.find(axis);
  return it == S().pad.end() ? 0.0f : it->second;
}
bool gamepadConnected() { return S().padConnected; }
Vector2 screenSize() { return S().screen; }

// An edge is queued when the held state changes, so repeated down events for a held key add none.
// A press and release within one frame set both pending flags, and both edges show in the next
// frame.
void SetKey(KeyCode k, bool isDown) {
  int i = static_cast<int>(k);
  if (i <= 0 || i >= kKeys) return;
  auto& s = S();
  if (isDown && !s.held[i]) s.pendingDown[i] = true;
  if (!isDown && s.held[i]) s.pendingUp[i] = true;
  if (isDown) s.touchLast = false;
  s.held[i] = isDown;
}
void SetMouseButton(int b, bool isDown) {
  if (b < 0 || b >= 3) return;
  auto& s = S();
  if (isDown && !s.mouseHeld[b]) s.mousePendingDown[b] = true;
  if (!isDown && s.mouseHeld[b]) s.mousePendingUp[b] = true;
  if (isDown) s.touchLast = false;
  s.mouseHeld[b] = isDown;
}
void SetMousePosition(Vector2 p) { S().mouse = p; }
void AddMouseScroll(Vector2 notches) { S().pendingScroll += notches; }
// Replaces the list at once, without waiting for NewFrame. An empty list leaves touchLast alone,
// so lifting the last finger does not end touch mode.
void SetTouches(std::vector<Touch> t) {
  if (!t.empty()) S().touchLast = true;
  S().touches = std::move(t);
}
bool touchLastUsed() { return S().touchLast; }
void SetGamepadAxis(const std::string& axis, float v) { S().pad[axis] = v; }
void SetGamepadConnected(bool c) { S().padConnected = c; }
void SetVirtualAxis(const std::string& axis, float v) { S().virtualAxes[axis] = v; }
void SetScreenSize(Vector2 size) { S().screen = size; }

void NewFrame(float dt) {
  auto& s = S();
  s.down = s.pendingDown;
  s.backUsed = false;
  s.up = s.pendingUp;
  s.pendingDown.fill(false);
  s.pendingUp.fill(false);
  s.mouseDown = s.mousePendingDown;
  s.mouseUp = s.mousePendingUp;
  s.mousePendingDown.fill(false);
  s.mousePendingUp.fill(false);
  s.scroll = s.pendingScroll;
  s.pendingScroll = {};
  // Measured between two NewFrame calls, so several pointer moves within a frame add up to one
  // delta.
  s.mouseDelta = s.mouse - s.lastMouse;
  s.lastMouse = s.mouse;
  // Keyboard axes ease in and out like the phone game's input manager (sensitivity and gravity 3/s, snap on reversal).
  for (const char* axis : {"Horizontal", "Vertical"}) {
    // Must come after down is refreshed above, because RawAxis reads it through Held.
    float raw = RawAxis(axis);
    float& v = s.smoothed[axis];
    if (raw != 0 && v != 0 && (raw > 0) != (v > 0)) v = 0;
    // With dt 0.1 the step is 0.3, so a held key goes 0.3, 0.6, 0.9, 1. Reversing at 0.9 first
    // drops to 0, then reaches -0.3 in the same frame.
    float step = 3.0f * dt;
    if (std::fabs(raw - v) <= step) v = raw;
    else v += raw > v ? step : -step;
  }
}

// Drops held keys without queuing up edges, so GetKeyUp does not fire for them. Pointer position,
// screen size and the gamepad-connected flag are kept.
void Reset() {
  auto& s = S();
  s.touchLast = false;
  s.backUsed = false;
  s.held.fill(false);
  s.pendingDown.fill(false);
  s.pendingUp.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.mouseHeld.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.mousePendingDown.fill(false);
  s.mousePendingUp.fill(false);
  s.touches.clear();
  s.scroll = s.pendingScroll = {};
  s.pad.clear();
  s.virtualAxes.clear();
  s.smoothed.clear();
}
}  // namespace Input

}  // namespace engine
