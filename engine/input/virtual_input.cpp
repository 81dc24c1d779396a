/*
 * Keeps what each on-screen control pushes and turns it into axis values and button states.
 * SetAxis stores one control's value and publishes the clamped sum to Input; SetButton records
 * held states and edges, which OnEndOfFrame clears, so it has to run once at the end of every
 * frame.
 */
#include "engine/input/virtual_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// std::clamp would let NaN through, and one NaN would spoil the sum of its axis.
float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

VirtualInput& VirtualInput::Current() { return Runtime::Current().System<VirtualInput>(); }

VirtualInput::~VirtualInput() {
  for (auto& [axis, controls] : axes_) Input::SetVirtualAxis(axis, 0);
}

void VirtualInput::Publish(const std::string& axis) {
  // Only the sum is clamped and each share is kept: two controls at 0.8 give 1, and when one lets
  // go the axis returns to 0.8.
  float sum = 0;
  for (auto& [control, v] : axes_[axis]) sum += v;
  Input::SetVirtualAxis(axis, Clamp1(sum));
}

void VirtualInput::SetAxis(const std::string& axis, float value) { SetAxis(axis, std::string(), value); }

void VirtualInput::SetAxis(const std::string& axis, const std::string& control, float value) {
  VirtualInput& vi = Current();
  vi.axes_[axis][control] = Clamp1(value);
  vi.Publish(axis);
}

float VirtualInput::GetAxis(const std::string& axis) {
  VirtualInput& vi = Current();
  auto it = vi.axes_.find(axis);
  if (it == vi.axes_.end()) return 0;
  float sum = 0;
  for (auto& [control, v] : it->second) sum += v;
  return Clamp1(sum);
}

int VirtualInput::EdgeFrame() const {
  // A change after this frame's end (between frames) belongs to the next frame.
  const int frame = Time::frameCount();
  // A press during frame 10 is cleared at the end of 10; one made after OnEndOfFrame has run for
  // 10 is kept until the end of 11.
  return endedFrame_ == frame ? frame + 1 : frame;
}

void VirtualInput::SetButton(const std::string& button, bool down) {
  VirtualInput& vi = Current();
  Button& b = vi.buttons_[button];
  // Repeating the same state makes no new edge, so a control may call this every frame.
  if (b.held == down) return;
  b.held = down;
  if (down) b.down = true;
  else b.up = true;
  b.clearAfter = vi.EdgeFrame();
}

bool VirtualInput::GetButton(const std::string& button) {
  VirtualInput& vi = Current();
  auto it = vi.buttons_.find(button);
  // Testing down as well lets a press and release within one frame still read as held in that
  // frame.
  return it != vi.buttons_.end() && (it->second.held || it->second.down);
}
bool VirtualInput::GetButtonDown(const std::string& button) {
  VirtualInput& vi = Current();
  auto it = vi.buttons_.find(button);
  return it != vi.buttons_.end() && it->second.down;
}
bool VirtualInput::GetButtonUp(const std::string& button) {
  VirtualInput& vi = Current();
  auto it = vi.buttons_.find(button);
  return it != vi.buttons_.end() && it->second.up;
}

void VirtualInput::Reset() {
  VirtualInput& vi = Current();
  // Zeroed before the clear, because axes_ holds the names of the axes that were published.
  for (auto& [axis, controls] : vi.axes_) Input::SetVirtualAxis(axis, 0);
  vi.axes_.clear();
  // The edges go too, so a button held until now gives no GetButtonUp.
  vi.buttons_.clear();
}

void VirtualInput::OnEndOfFrame() {
  const int frame = Time::frameCount();
  for (auto& [name, b] : buttons_)
    if (b.clearAfter <= frame) b.down = b.up = false;
  endedFrame_ = frame;
}

}  // namespace engine
