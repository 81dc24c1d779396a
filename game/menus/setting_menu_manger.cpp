/*
 * Carries the sound and steering choices between the save record and the popup's widgets. OnEnable
 * loads the record into them, and player input goes back through ChangeController and ToggleSound,
 * which apply the choice and end with a save.
 */
#include "game/menus/setting_menu_manger.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/callable.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/menus/classic_record.h"

namespace game {

REFLECT(SettingMenuManger, Tilt, Steering, buttons, TiltSprite, SteeringSprite, buttonsSprite, toggleSound);
REFLECT_METHODS(SettingMenuManger, ChangeController, ToggleSound);

void SettingMenuManger::Awake() {
  RegisterMessage("ChangeController", [this](const std::string& a) { ChangeController(std::atoi(a.c_str())); });
  // The listener drops the new value because ToggleSound reads the toggle itself.
  if (auto* t = toggleSound.get()) t->onValueChanged.AddListener([this](bool) { ToggleSound(); });
}

void SettingMenuManger::SetSteeringScheme(int index) {
  if (index < 0 || index > 2) return;
  // Both switches are written each time, so scheme 0 clears both and scheme 2 gives false, then
  // true.
  engine::VehicleSettings::useAccelerometerForSteering = index == 1;
  engine::VehicleSettings::useSteeringWheelForSteering = index == 2;
}

void SettingMenuManger::OnEnable() {
  PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  ChangeController(r->SelectedControl);
  // Set without notifying, or the listener from Awake would run ToggleSound and save the record
  // again.
  if (auto* t = toggleSound.get()) t->SetIsOnWithoutNotify(r->isSoundOn);
}

void SettingMenuManger::ChangeController(int index) {
  if (index >= 0 && index <= 2) {
    auto mark = [index](engine::ui::Image* image, const std::vector<engine::ui::SpritePtr>& pics, int scheme) {
      // With index 1, Tilt gets picture 1 and the other two get picture 0; a picture missing from
      // its list leaves that image unchanged.
      const size_t pic = index == scheme ? 1 : 0;
      if (image && pic < pics.size()) image->sprite = pics[pic];
    };
    mark(buttons.get(), buttonsSprite, 0);
    mark(Tilt.get(), TiltSprite, 1);
    mark(Steering.get(), SteeringSprite, 2);
    SetSteeringScheme(index);
    if (PlayerDataSerializeable* r = classic::Record()) r->SelectedControl = index;
  }
  classic::SaveRecord();
}

void SettingMenuManger::ToggleSound() {
  const bool on = toggleSound && toggleSound->isOn();
  engine::AudioListener::volume(on ? 1.0f : 0.0f);
  if (PlayerDataSerializeable* r = classic::Record()) r->isSoundOn = on;
  classic::SaveRecord();
}

}  // namespace game
