// The lose panel: replay starts the same level for a stamina point, until there are none.
#include "game/panels/lost_panel.h"

#include "tests/game/panels/run_fixture.h"

namespace game::testing {
namespace {

class LostPanelTest : public RunPanelTest {};

TEST_F(LostPanelTest, ReplayWithOnePointThenWithNone) {
  BrawnManager::Instance().Brawns(1);
  MConstants::CurrentLevelNumber = 4;
  LostPanel* lost = Open<LostPanel>();
  EXPECT_EQ(Calls("onReqOperate", "4").size(), 1u);
  EXPECT_EQ(Calls("TestADShowNative", "104").size(), 1u);
  ASSERT_TRUE(Click(lost->restartBtn.get()));
  EXPECT_EQ(Brawns(), 0);
  EXPECT_EQ(NextLoad(), "LoadScene");
  EXPECT_EQ(MConstants::CurrentLevelNumber, 4);  // the same level again

  // The next loss, with nothing left: the offer opens from the replay button and nothing else moves.
  RunUntil([&] { return !IsOpen("LoadPanel"); });
  gamePanel = UIManager::Instance().ShowPanel<GamePanel>();
  lost = Open<LostPanel>();
  ASSERT_TRUE(Click(lost->restartBtn.get()));
  EXPECT_TRUE(IsOpen("BrawnPanel"));
  EXPECT_EQ(Brawns(), 0);
  EXPECT_EQ(NextLoad(1.5), "");
  EXPECT_TRUE(IsOpen("LostPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game::testing
