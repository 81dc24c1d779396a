// The game's own exit dialog: it appears only when the channel allows it; otherwise the host's quit dialog.
#include "game/panels/exit_panel.h"

#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class ExitPanelTest : public PanelTest {
 protected:
  /// Answers the dialog's own channel request (the last of the two it makes).
  void AnswerExitRequest(bool showExit) {
    ASSERT_EQ(host.CallsTo("onChannelInfo").size(), 2u);  // the panel's inset, then the dialog's own
    while (host.AnswerOldest("onChannelInfo", "callChannel", showExit ? R"({"showExit": true})" : R"({"showExit": false})")) {
    }
    Frame();
  }
};

TEST_F(ExitPanelTest, ItAppearsOnlyWhenTheChannelAllowsIt) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    host.ClearCalls();
    ExitPanel* exit = UIManager::Instance().ShowPanel<ExitPanel>();
    ASSERT_NE(exit, nullptr);
    Frame();
    // Nothing shows or takes a click before the answer.
    EXPECT_EQ(exit->panelCanvasGroup->alpha, 0.0f);
    EXPECT_FALSE(Click(exit->yesBtn.get()));
    AnswerExitRequest(allowed);
    Run(0.4);
    EXPECT_EQ(Calls("ADShowNative", "101").size(), allowed ? 1u : 0u);
    EXPECT_EQ(host.CallsTo("ADShowQuit").size(), allowed ? 0u : 1u);
    EXPECT_NEAR(exit->panelCanvasGroup->alpha, allowed ? 1.0f : 0.0f, 1e-3f);
    if (allowed) {
      host.ClearCalls();
      ASSERT_TRUE(Click(exit->yesBtn.get()));  // the host quits
      EXPECT_EQ(host.CallsTo("ADShowQuit").size(), 1u);
      ASSERT_TRUE(Click(exit->noBtn.get()));
      Run(0.6);
      EXPECT_EQ(UIManager::Instance().GetPanel<ExitPanel>(), nullptr);
      EXPECT_EQ(Calls("ADShowNative", "106").size(), 1u);
    }
  }
}

}  // namespace
}  // namespace game::testing
