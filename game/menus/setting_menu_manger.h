// Vaulter — the classic settings popup: sound on or off and the steering scheme (0 on-screen buttons, 1 tilt,
// 2 steering wheel), both kept in the save record.
//
// The scheme drives the vehicle kit's two steering switches. Tilt on the desktop steers with a gamepad's stick, or
// with the mouse's sideways position when no stick is pushed; the steering wheel is the on-screen wheel of the HUD.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace game {

class SettingMenuManger : public engine::Component {
 public:
  /// The pictures of the three choices, in scheme order (buttons, tilt, wheel).
  engine::Ref<engine::ui::Image> Tilt, Steering, buttons;
  /// Two pictures each: entry 0 normal, entry 1 selected.
  std::vector<engine::ui::SpritePtr> TiltSprite, SteeringSprite, buttonsSprite;
  engine::Ref<engine::ui::Toggle> toggleSound;

  /// The vehicle kit's switches for scheme `index` (0, 1, 2); any other index leaves them as they are.
  static void SetSteeringScheme(int index);

  void Awake() override;
  void OnEnable() override;
  /// Marks the chosen scheme, sets the switches, stores it in the record; saves the record in every case.
  void ChangeController(int index);
  /// Listener volume and the record's isSoundOn from the toggle; saves the record.
  void ToggleSound();
};

}  // namespace game
