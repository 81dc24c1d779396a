// The log-out confirmation: yes hands the log-out to the host and stays; cancel closes it.
#include "game/panels/logout_panel.h"

#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class LogoutPanelTest : public PanelTest {};

TEST_F(LogoutPanelTest, YesLogsOutThroughTheHostAndCancelCloses) {
  LogoutPanel* logout = UIManager::Instance().ShowPanel<LogoutPanel>();
  ASSERT_NE(logout, nullptr);
  Run(0.7);
  EXPECT_EQ(Calls("ADShowNative", "101").size(), 1u);
  host.ClearCalls();
  ASSERT_TRUE(Click(logout->yesBtn.get()));
  EXPECT_EQ(host.CallsTo("onLogout").size(), 1u);
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<LogoutPanel>(), logout);
  ASSERT_TRUE(Click(logout->noBtn.get()));
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<LogoutPanel>(), nullptr);
  EXPECT_EQ(Calls("ADShowNative", "106").size(), 1u);
}

}  // namespace
}  // namespace game::testing
