// The desktop host answers the game the way the phone's host does: videos, alerts, quit, privacy, channel.
#include "hostapp/desktop_host.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace hostapp {
namespace {

/// Stands in for the game's receiver: records what the host sends back.
class Receiver : public engine::Component {
 public:
  // Each entry is the message name and its text, in order of arrival, so a test can check both the
  // number of answers and their content.
  std::vector<std::pair<std::string, std::string>> got;
  void Awake() override {
    // The name is captured by value and points to a string literal, so it is still good when the
    // handler runs later. A message under a name not listed here leaves no entry in got.
    for (const char* m : {"callMsg", "callFail", "callChannel", "callYSVal", "callAbPath"})
      RegisterMessage(m, [this, m](const std::string& t) { got.emplace_back(m, t); });
  }
};

class DesktopHostTest : public ::testing::Test {
 protected:
  // The runtime is a member, so it already exists when this body creates the receiver. Hosts are
  // locals of the tests and are therefore destroyed before it.
  DesktopHostTest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    engine::Input::SetScreenSize({1280, 720});
    receiver = engine::GameObject::Create("ClientIdeMessage")->AddComponent<Receiver>();
  }
  DesktopHost::Settings With(VideoMode mode) {
    DesktopHost::Settings s;
    s.video = mode;
    // There is no file at this path, so the host runs on its default configuration and not on one
    // found on the machine.
    s.configPath = "/nonexistent/vaulter-host.json";
    return s;
  }
  // Simulated time in steps of a sixtieth of a second: Frames(0.1) is about six frames.
  void Frames(double seconds) { rt.Advance(seconds, 1.0 / 60.0); }

  engine::Runtime rt;
  Receiver* receiver = nullptr;
};

TEST_F(DesktopHostTest, AutomaticVideoModesAnswerAtOnce) {
  struct Case {
    VideoMode mode;
    const char* reply;
  };
  for (Case k : {Case{VideoMode::Success, "callMsg"}, Case{VideoMode::Fail, "callFail"}}) {
    // The receiver outlives the hosts of both rounds, so the first round's answer has to go before
    // the second is counted.
    receiver->got.clear();
    DesktopHost host(With(k.mode));
    host.Call("TestADShowVideo", "Coins");
    EXPECT_FALSE(host.videoPlaying());
    rt.RunFrame(1.0 / 60.0);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].first, k.reply);
    EXPECT_FALSE(receiver->got[0].second.empty());  // an empty callMsg would leave the game waiting
  }
}

TEST_F(DesktopHostTest, InteractiveVideoWatchedToTheEndAnswersSuccessOnce) {
  DesktopHost host(With(VideoMode::Interactive));
  host.Call("ADShowVideo", "Brawns");
  ASSERT_TRUE(host.videoPlaying());
  // The video must still run after 4 seconds and be over after 4 + 1.5 = 5.5. The later 6 seconds
  // would show an answer sent twice.
  Frames(4.0);
  EXPECT_TRUE(host.videoPlaying());
  EXPECT_TRUE(receiver->got.empty());
  engine::Time::timeScale(0);  // a paused game does not stop the video
  Frames(1.5);
  EXPECT_FALSE(host.videoPlaying());
  ASSERT_EQ(receiver->got.size(), 1u);
  EXPECT_EQ(receiver->got[0].first, "callMsg");
  Frames(6.0);
  EXPECT_EQ(receiver->got.size(), 1u);
}

TEST_F(DesktopHostTest, ClosingTheVideoEarlyAnswersFailure) {
  DesktopHost host(With(VideoMode::Interactive));
  host.Call("TestADShowVideo", "unLock");
  // One second is well short of the end, as the test above still sees the video playing after
  // four, so this close counts as an early one.
  Frames(1.0);
  // The player's close button, through the real hit test.
  engine::GameObject* close = engine::Objects::Find("HostCanvas/HostVideo/Card/Close");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(engine::ui::SimulateClick(*close));
  Frames(0.1);
  EXPECT_FALSE(host.videoPlaying());
  ASSERT_EQ(receiver->got.size(), 1u);
  EXPECT_EQ(receiver->got[0].first, "callFail");
  // Together with the 1.1 seconds already run this makes 7.1, past the 5.5 by which an unclosed
  // video has ended.
  Frames(6.0);
  EXPECT_EQ(receiver->got.size(), 1u);  // nothing more when the countdown would have ended
}

TEST_F(DesktopHostTest, TheVideoCoversTheGame) {
  // A game button under the video cannot be pressed while it plays.
  engine::GameObject* gameCanvas = engine::GameObject::Create("Canvas", true);
  // The game's canvas gets a raised order, so the video has to lie above more than a canvas at the
  // default order.
  gameCanvas->AddComponent<engine::ui::Canvas>()->sortingOrder = 10;
  engine::GameObject* button = engine::GameObject::Create("Play", true);
  button->transform().SetParent(&gameCanvas->transform(), false);
  button->AddComponent<engine::ui::Image>();
  DesktopHost host(With(VideoMode::Interactive));
  // The click must work before the video starts. Otherwise the refusal below could come from a
  // button that cannot be hit at all.
  EXPECT_TRUE(engine::ui::SimulateClick(*button));
  host.Call("TestADShowVideo", "Coins");
  EXPECT_FALSE(engine::ui::SimulateClick(*button));
}

TEST_F(DesktopHostTest, ChannelRequestIsAnsweredWithTheConfiguration) {
  DesktopHost host(With(VideoMode::Success));
  host.Call("onChannelInfo", "");
  rt.RunFrame(1.0 / 60.0);
  ASSERT_EQ(receiver->got.size(), 1u);
  EXPECT_EQ(receiver->got[0].first, "callChannel");
  // A text that is not JSON makes parse throw, which fails the test before the keys are looked at.
  auto j = nlohmann::json::parse(receiver->got[0].second);
  EXPECT_EQ(j["showExit"], true);
  EXPECT_EQ(j["ysclBtn"], true);
  EXPECT_EQ(j["showMail"], false);  // no support address is configured
  EXPECT_EQ(j["mail"], "");
  EXPECT_EQ(j["safeSize"], 0);
}

TEST_F(DesktopHostTest, AlertsBecomeToastsThatFadeAway) {
  DesktopHost host(With(VideoMode::Success));
  host.Call("ADShowAlert", "Congratulations on successfully get 2500 coins!");
  host.Call("ADShowAlert", "Failed to collect coins!");
  EXPECT_EQ(host.toasts(), (std::vector<std::string>{"Congratulations on successfully get 2500 coins!",
                                                     "Failed to collect coins!"}));
  Frames(4.0);
  EXPECT_TRUE(host.toasts().empty());
}

TEST_F(DesktopHostTest, QuitDialogCancelsOrQuits) {
  DesktopHost host(With(VideoMode::Success));
  host.Call("ADShowQuit", "");
  ASSERT_TRUE(host.quitDialogOpen());
  engine::GameObject* no = engine::Objects::Find("HostCanvas/HostQuitDialog/Card/No");
  ASSERT_NE(no, nullptr);
  EXPECT_TRUE(engine::ui::SimulateClick(*no));
  EXPECT_FALSE(host.quitDialogOpen());
  // The frame gives a quit request time to take effect, so the check below would also catch one
  // that comes late.
  rt.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(rt.quitRequested());

  // The dialog is asked for again on the same host: a cancelled one must not stand in the way of
  // the next.
  host.Call("ADShowQuit", "");
  rt.RunFrame(1.0 / 60.0);
  engine::GameObject* yes = engine::Objects::Find("HostCanvas/HostQuitDialog/Card/Yes");
  ASSERT_NE(yes, nullptr);
  EXPECT_TRUE(engine::ui::SimulateClick(*yes));
  rt.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(DesktopHostTest, PrivacyPolicyWindowAndText) {
  DesktopHost host(With(VideoMode::Success));
  host.Call("YinSiZhengCe", "");
  EXPECT_TRUE(host.privacyWindowOpen());
  host.ClosePrivacy();
  EXPECT_FALSE(host.privacyWindowOpen());
  // This name asks for the text and not for the window. The single recorded message also shows
  // that opening and closing the window sent none of the recorded answers.
  host.Call("YinSiZhengCeVal", "");
  rt.RunFrame(1.0 / 60.0);
  ASSERT_EQ(receiver->got.size(), 1u);
  EXPECT_EQ(receiver->got[0].first, "callYSVal");
  EXPECT_EQ(receiver->got[0].second, DesktopHost::PrivacyText());
}

TEST_F(DesktopHostTest, OtherCallsAreLoggedAndUnknownNamesThrow) {
  DesktopHost host(With(VideoMode::Success));
  // The capture is in place before the calls whose log lines are looked for.
  engine::Debug::Capture log;
  host.Call("onReady", "");
  EXPECT_TRUE(host.gameReady());
  host.Call("ADShowNative", "106");
  host.Call("onReqOperate", "1");
  EXPECT_TRUE(log.Contains("ADShowNative \"106\""));
  EXPECT_TRUE(log.Contains("onReqOperate \"1\""));
  // One letter too many is enough: a misspelt name must raise an error and not pass as one of the
  // logged calls.
  EXPECT_THROW(host.Call("ADShowVideoo", "Coins"), engine::HostCallError);
  rt.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(receiver->got.empty());  // nothing of this needs an answer
}

TEST_F(DesktopHostTest, ConnectsItselfWhileItLives) {
  {
    // The inner block ends the host's life before the last check, which expects the destructor to
    // have cleared the current activity.
    DesktopHost host(With(VideoMode::Success));
    EXPECT_EQ(engine::HostActivity::Current(), &host);
  }
  EXPECT_EQ(engine::HostActivity::Current(), nullptr);
}

}  // namespace
}  // namespace hostapp
