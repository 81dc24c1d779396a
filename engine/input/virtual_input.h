// Vaulter engine — on-screen controls as input: virtual axes and buttons.
//
// The touch steering buttons, pedals and the like push their values here. Axes go into the Input facade, which adds
// them to the keys and sticks of the same axis, so game code keeps reading Input::GetAxis("Horizontal") whatever
// drives it. Several controls may push one axis (a left and a right button on "Horizontal"): each names itself and
// the axis is the sum of all of them, clamped to -1 … 1.
//
// Virtual buttons are held while a control holds them. GetButtonDown / GetButtonUp read true for one frame: the frame
// the change happened in, or the next frame when it happened between frames (tests, host messages).
//
// State belongs to the current Runtime; when it ends, its axes are taken back out of the facade.
#pragma once

#include <map>
#include <string>

#include "engine/core/runtime.h"

namespace engine {

class VirtualInput : public RuntimeSystem {
 public:
  ~VirtualInput() override;

  /// The on-screen value of `axis` (-1 … 1), as the only control on it.
  static void SetAxis(const std::string& axis, float value);
  /// The value one named control gives `axis`; 0 releases it.
  static void SetAxis(const std::string& axis, const std::string& control, float value);
  /// The on-screen part of `axis` alone (the facade's GetAxis adds keys and sticks).
  static float GetAxis(const std::string& axis);

  static void SetButton(const std::string& button, bool down);
  static bool GetButton(const std::string& button);
  static bool GetButtonDown(const std::string& button);
  static bool GetButtonUp(const std::string& button);

  /// Releases every virtual axis and button.
  static void Reset();

  void OnEndOfFrame() override;

 private:
  static VirtualInput& Current();
  struct Button {
    bool held = false, down = false, up = false;
    int clearAfter = 0;  // frame whose end clears the edges
  };
  void Publish(const std::string& axis);
  int EdgeFrame() const;

  std::map<std::string, std::map<std::string, float>> axes_;  // axis → control → value
  std::map<std::string, Button> buttons_;
  int endedFrame_ = -1;
};

}  // namespace engine
