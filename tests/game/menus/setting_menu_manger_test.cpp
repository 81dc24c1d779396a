// The classic settings popup: the steering scheme drives the vehicle kit's switches and is saved; the sound toggle.
#include "game/menus/setting_menu_manger.h"

#include <gtest/gtest.h>

#include "engine/vehicle/vehicle_settings.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Opens the settings popup over the garage before a test starts. The popup must be active and
// enabled by then, because the tests click its children and call its component directly.
class SettingMenuMangerTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    menus = OpenGarage();
    ASSERT_NE(menus, nullptr);
    menus->openSettings();
    settings = Get<SettingMenuManger>("Popups/Settings");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isActiveAndEnabled());
  }
  MainMenuManager* menus = nullptr;
  SettingMenuManger* settings = nullptr;
};

TEST_F(SettingMenuMangerTest, EachSchemeSetsTheKitsSwitchesMarksItsChoiceAndIsSaved) {
  // One steering choice: the button's object name, the number stored in the record, and the state
  // expected of the two kit switches.
  struct Case {
    const char* button;
    int index;
    bool tilt, wheel;
  };
  // The order makes a choice undo the one before it: Tilt has to clear the wheel switch, and
  // Buttons has to clear the tilt switch while leaving both off.
  for (Case c : {Case{"Wheel", 2, false, true}, Case{"Tilt", 1, true, false}, Case{"Buttons", 0, false, false}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Click(At(std::string("Popups/Settings/Card/") + c.button)));
    EXPECT_EQ(engine::VehicleSettings::useAccelerometerForSteering, c.tilt);
    EXPECT_EQ(engine::VehicleSettings::useSteeringWheelForSteering, c.wheel);
    EXPECT_EQ(Data().SelectedControl, c.index);
    EXPECT_EQ(Saved().SelectedControl, c.index);
    // Listed by scheme number, so position matches index. For Tilt, index 1, the middle image must
    // carry sprite 1 and the other two sprite 0.
    const engine::ui::Image* images[] = {settings->buttons.get(), settings->Tilt.get(), settings->Steering.get()};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(images[i]->sprite, settings->buttonsSprite[i == c.index ? 1 : 0]) << "choice " << i;
  }
}

TEST_F(SettingMenuMangerTest, AnUnknownSchemeChangesNothingButStillSaves) {
  // The wheel scheme is set first, so that a fallback to another scheme would show in the
  // switches.
  settings->ChangeController(2);
  Data().PlayerGold = 4321;  // changed in memory only
  settings->ChangeController(7);
  EXPECT_TRUE(engine::VehicleSettings::useSteeringWheelForSteering);
  EXPECT_FALSE(engine::VehicleSettings::useAccelerometerForSteering);
  EXPECT_EQ(Data().SelectedControl, 2);
  EXPECT_EQ(Saved().PlayerGold, 4321) << "the record is written in every case";
  // The same check through the menu manager's own entry, this time with a number below the range.
  menus->ChangeController(-1);
  EXPECT_TRUE(engine::VehicleSettings::useSteeringWheelForSteering);
}

TEST_F(SettingMenuMangerTest, TheSoundToggleSetsTheListenerAndTheRecord) {
  engine::ui::Toggle* toggle = settings->toggleSound.get();
  ASSERT_TRUE(toggle->isOn());
  ASSERT_TRUE(Click(toggle));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(Data().isSoundOn);
  EXPECT_FALSE(Saved().isSoundOn);
  ASSERT_TRUE(Click(toggle));
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(Saved().isSoundOn);

  // Opened again, the popup shows the record's state.
  Data().isSoundOn = false;
  // The record was changed behind the open popup, so it is closed and opened again to make the
  // toggle take up the stored state.
  menus->CloseSubMenu();
  menus->openSettings();
  EXPECT_FALSE(toggle->isOn());
}

}  // namespace
}  // namespace game::testing
