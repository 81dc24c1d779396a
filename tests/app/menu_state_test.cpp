// A scripted run through the classic menus by their names: the hub's garage button, calls of the menus'
// operations, a level button reached through the grid's list, and the "menu" and "subMenu" keys of the state line.
#include "app/menu_state.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/script_runner.h"
#include "tests/app/script_run_fixture.h"

namespace app {
namespace {

/// The shared scripted-run fixture: Play() and the state lines read back.
using MenuStateTest = ScriptRunTest;

TEST_F(MenuStateTest, TheClassicMenusByNameFromTheHubToALevel) {
  engine::SceneManager::LoadScene(0);
  const int status = Play(R"({"wait": 2.0}
{"state": true}
{"click": "MainPanel.garageBtn"}
{"wait": 0.2}
{"state": true}
{"call": "MainMenuManager.openCarUpGradePopup"}
{"state": true}
{"call": "VehicleMenuManager.upgrade"}
{"call": "MainMenuManager.CloseSubMenu"}
{"call": "VehicleMenuManager.loadNextCar"}
{"wait": 1.6}
{"call": "VehicleMenuManager.loadPreviousCar"}
{"wait": 1.6}
{"call": "MainMenuManager.showMenu", "args": [2]}
{"call": "ModeSelectionMenu.SelectMode", "args": [2]}
{"state": true}
{"call": "EnviornmentSelectionMenu.SelectEnviornMent", "args": [2]}
{"state": true}
{"call": "MainMenuManager.CloseSubMenu"}
{"wait": 0.1}
{"click": "LevelSelectionMenuManager.levelsList[0].levelButtonCurrent"}
{"wait": 3.0}
{"state": true}
)");
  ASSERT_EQ(status, 0) << err.str();
  auto states = StateLines();
  ASSERT_EQ(states.size(), 6u);
  EXPECT_FALSE(states[0].contains("menu")) << "absent while the classic menus are not live";
  EXPECT_FALSE(states[0].contains("subMenu"));
  EXPECT_EQ(states[1]["menu"], 1);
  EXPECT_EQ(states[1]["subMenu"], -1);
  EXPECT_EQ(states[2]["subMenu"], 2) << "the upgrade popup";
  EXPECT_EQ(states[3]["menu"], 3);
  EXPECT_EQ(states[4]["subMenu"], 3) << "world 2 costs more gold than a fresh start has";
  EXPECT_EQ(states[5]["scene"], "Vaulter_Levels");
  EXPECT_EQ(states[5]["level"], 1);
  EXPECT_FALSE(states[5].contains("menu"));
}

}  // namespace
}  // namespace app
