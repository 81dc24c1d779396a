// Leaving a result or pause panel for the hub: the loading bar, then "UIScene"; it never costs stamina.
#include "game/panels/run_exits.h"

#include "game/panels/lost_panel.h"
#include "game/panels/pause_panel.h"
#include "game/panels/win_panel.h"
#include "tests/game/panels/run_fixture.h"

namespace game::testing {
namespace {

class RunExitsTest : public RunPanelTest {
 protected:
  /// Opens `panel` and returns its home button.
  engine::ui::Button* OpenWithHome(const std::string& panel) {
    if (panel == "WinPanel") return Open<WinPanel>()->homeBtn.get();
    if (panel == "LostPanel") return Open<LostPanel>()->homeBtn.get();
    return Open<PausePanel>()->homeBtn.get();
  }
};

TEST_F(RunExitsTest, GoingHomeNeverCostsStamina) {
  for (const char* panel : {"WinPanel", "LostPanel", "PausePanel"}) {
    for (int brawns : {0, 4}) {
      SCOPED_TRACE(std::string(panel) + " with " + std::to_string(brawns));
      BrawnManager::Instance().Brawns(brawns);
      ASSERT_TRUE(Click(OpenWithHome(panel)));
      EXPECT_EQ(Brawns(), brawns);
      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
      EXPECT_TRUE(IsOpen("LoadPanel"));
      EXPECT_FALSE(IsOpen("BrawnPanel"));
      EXPECT_FALSE(gamePanel->gameObject().activeSelf());
      EXPECT_EQ(Placements("106"), 0u);  // the hub's placement comes with the hub
      EXPECT_EQ(NextLoad(), "UIScene");
      EXPECT_EQ(Brawns(), brawns);
      // Two home placements: the exit's own with the scene change, and the hub's when it shows.
      ASSERT_TRUE(RunUntil([&] { return IsOpen("MainPanel"); }));
      EXPECT_EQ(Placements("106"), 2u);
      RunUntil([&] { return !IsOpen("LoadPanel") && !IsOpen(panel); });
      EXPECT_FALSE(IsOpen(panel));
      UIManager::Instance().HidePanel("MainPanel");
      Run(0.6);
      gamePanel = UIManager::Instance().ShowPanel<GamePanel>();
      Frame();
      host.ClearCalls();
    }
  }
}

}  // namespace
}  // namespace game::testing
