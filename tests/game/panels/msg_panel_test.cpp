// The message dialog: the opener sets its line; OK closes it.
#include "game/panels/msg_panel.h"

#include "game/host/ad_show.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class MsgPanelTest : public PanelTest {};

TEST_F(MsgPanelTest, TheOpenerSetsTheLineAndOkClosesIt) {
  for (Language lang : {Language::English, Language::Chinese}) {
    CurrentLanguage::value = lang;
    MsgPanel* msg = UIManager::Instance().ShowPanel<MsgPanel>();
    ASSERT_NE(msg, nullptr);
    msg->message->text = AdShow::AdFanYi("金币不足，无法购买这辆车！", "Not enough coins to buy this car!");
    Run(0.7);
    EXPECT_FALSE(msg->message->layout().truncated) << msg->message->text;
    EXPECT_EQ(Calls("ADShowNative", "108").size(), 1u);
    host.ClearCalls();
    ASSERT_TRUE(Click(msg->okBtm.get()));
    Run(0.6);
    EXPECT_EQ(UIManager::Instance().GetPanel<MsgPanel>(), nullptr);
    EXPECT_TRUE(host.calls().empty());  // closing asks nothing of the host
  }
}

}  // namespace
}  // namespace game::testing
