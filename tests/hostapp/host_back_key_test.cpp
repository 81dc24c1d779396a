// The back key over the desktop host's own screens: the topmost closes first, as its own button closes it, and the
// press goes no further; with none of them open the game below gets the press.
#include "hostapp/host_back_key.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/core.h"
#include "hostapp/desktop_host.h"

namespace hostapp {
namespace {

/// Stands in for the game: records what the host sends back and how many back presses reach the game's Update.
class GameSide : public engine::Component {
 public:
  std::vector<std::string> answers;
  int backPresses = 0;
  void Awake() override {
    for (const char* m : {"callMsg", "callFail"})
      RegisterMessage(m, [this, m](const std::string&) { answers.push_back(m); });
  }
  void Update() override {
    if (engine::Input::GetBackDown()) ++backPresses;
  }
};

class HostBackKeyTest : public ::testing::Test {
 protected:
  HostBackKeyTest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    engine::Input::SetScreenSize({1280, 720});
    game = engine::GameObject::Create("ClientIdeMessage")->AddComponent<GameSide>();
    settings.video = VideoMode::Interactive;
    settings.configPath = "/nonexistent/vaulter-host.json";
    settings.houseAds = false;
  }
  ~HostBackKeyTest() override { engine::Input::Reset(); }
  /// Escape down for one frame, up in the next.
  void PressEscape() {
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    rt.RunFrame(1.0 / 60.0);
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    rt.RunFrame(1.0 / 60.0);
  }

  engine::Runtime rt;
  GameSide* game = nullptr;
  DesktopHost::Settings settings;
};

TEST_F(HostBackKeyTest, TheTopmostScreenClosesFirstAndThePressGoesNoFurther) {
  enum Screen { Video, Quit, Privacy };
  struct Case {
    const char* name;
    std::vector<Screen> opened;  // in the order the host opens them; the last lies on top
  };
  const std::vector<Case> cases = {
      {"video alone", {Video}},
      {"video over the quit dialog", {Quit, Video}},
      {"quit dialog over the video", {Video, Quit}},
      {"privacy window over the quit dialog over the video", {Video, Quit, Privacy}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DesktopHost host(settings);
    game->answers.clear();
    game->backPresses = 0;
    auto open = [&](Screen s) {
      return s == Video ? host.videoPlaying() : s == Quit ? host.quitDialogOpen() : host.privacyWindowOpen();
    };
    for (Screen s : k.opened) {
      if (s == Video) host.Call("TestADShowVideo", "Coins");
      if (s == Quit) host.Call("ADShowQuit", "");
      if (s == Privacy) host.Call("YinSiZhengCe", "");
    }
    rt.RunFrame(1.0 / 60.0);
    for (size_t i = k.opened.size(); i-- > 0;) {
      PressEscape();
      EXPECT_FALSE(open(k.opened[i])) << "press " << k.opened.size() - i;
      for (size_t j = 0; j < i; ++j) EXPECT_TRUE(open(k.opened[j])) << "press " << k.opened.size() - i;
      EXPECT_EQ(game->backPresses, 0);
    }
    // A video closed by the key was closed early: the game hears a failure, never a watched video. The quit
    // dialog cancelled by the key does not quit.
    const bool hadVideo = std::find(k.opened.begin(), k.opened.end(), Video) != k.opened.end();
    EXPECT_EQ(game->answers, hadVideo ? std::vector<std::string>{"callFail"} : std::vector<std::string>{});
    EXPECT_FALSE(rt.quitRequested());
    PressEscape();  // nothing of the host's left: the game's own back key
    EXPECT_EQ(game->backPresses, 1);
    rt.RunFrame(6.0);  // the closed video's countdown would have ended by now
    EXPECT_EQ(game->answers, hadVideo ? std::vector<std::string>{"callFail"} : std::vector<std::string>{});
  }
}

TEST_F(HostBackKeyTest, ToastsKeepNoKey) {
  DesktopHost host(settings);
  host.Call("ADShowAlert", "Failed to collect coins!");
  rt.RunFrame(1.0 / 60.0);
  PressEscape();
  EXPECT_EQ(game->backPresses, 1);
  EXPECT_EQ(host.toasts(), std::vector<std::string>{"Failed to collect coins!"});
}

TEST_F(HostBackKeyTest, AHostThatIsGoneClosesNothing) {
  {
    DesktopHost host(settings);
    host.Call("ADShowQuit", "");
    rt.RunFrame(1.0 / 60.0);
  }
  rt.RunFrame(1.0 / 60.0);
  PressEscape();
  EXPECT_EQ(game->backPresses, 1);
}

}  // namespace
}  // namespace hostapp
