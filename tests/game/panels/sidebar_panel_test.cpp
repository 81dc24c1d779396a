// The side-bar offer: OK asks the host for its side-bar card, then both buttons close it.
#include "game/panels/sidebar_panel.h"

#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class SidebarPanelTest : public PanelTest {};

TEST_F(SidebarPanelTest, OkShowsTheHostsCardAndBothButtonsClose) {
  struct Case {
    bool ok;
    size_t cards;
  };
  for (Case k : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(k.ok);
    SidebarPanel* bar = UIManager::Instance().ShowPanel<SidebarPanel>();
    ASSERT_NE(bar, nullptr);
    Run(0.7);
    EXPECT_EQ(Calls("ADShowNative", "108").size(), 1u);
    host.ClearCalls();
    ASSERT_TRUE(Click(k.ok ? bar->okBtm.get() : bar->closeBtn.get()));
    EXPECT_EQ(host.CallsTo("onShowSideCardView").size(), k.cards);
    Run(0.6);
    EXPECT_EQ(UIManager::Instance().GetPanel<SidebarPanel>(), nullptr);
    host.ClearCalls();
  }
}

}  // namespace
}  // namespace game::testing
