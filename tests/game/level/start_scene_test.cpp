// The start in a window: the boot's first frames, run before the window opens, end with the start panel made and
// its bar not yet started, so the window's first frame is the bar's first.
#include "game/level/start_scene.h"

#include "engine/ui/picture_decode_ahead.h"
#include "engine/ui/slider.h"
#include "game/host/j_privacy_policy.h"
#include "game/level/start_panel.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class StartSceneTest : public GameTest {};

TEST_F(StartSceneTest, TheFramesBeforeTheWindowStopWithTheStartPanelMadeAndItsBarStill) {
  engine::SceneManager::LoadScene(0);
  EXPECT_EQ(StartScene::RunFramesBeforeWindow(rt), 3) << "consent scene, start scene, start panel";
  EXPECT_EQ(Scene(), "Start");
  StartPanel* panel = UIManager::Instance().GetPanel<StartPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Calls("ADShowNative", "102").empty()) << "the loading screen is announced when its bar starts";

  // The next frame (the window's first) starts the bar; it fills in its second from then.
  Frame();
  EXPECT_EQ(Calls("ADShowNative", "102").size(), 1u);
  const float barStart = engine::Time::realtimeSinceStartup();
  ASSERT_TRUE(RunUntil([&] { return panel->slider && panel->slider->value() > 0; }, 1));
  EXPECT_NEAR(engine::Time::realtimeSinceStartup() - barStart, 0.1f, 1.5f * static_cast<float>(kFrame));
}

TEST_F(StartSceneTest, TheBackgroundTheStartPanelDidNotPickIsLetGoWhenItsBarStarts) {
  StartScene::DecodeStartPicturesAhead();
  engine::SceneManager::LoadScene(0);
  StartScene::RunFramesBeforeWindow(rt);
  StartPanel* panel = UIManager::Instance().GetPanel<StartPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->sprites.size(), 2u) << "the shipped start panel has two backgrounds";
  Frame();  // the bar starts and the background is picked
  ASSERT_NE(panel->bgImg.get(), nullptr);
  for (const engine::ui::SpritePtr& bg : panel->sprites) {
    const std::string file = engine::Resources::FullPath(bg->path()) + ".png";
    const bool picked = bg == panel->bgImg->sprite;
    EXPECT_EQ(engine::ui::PictureDecodeAhead::Take(file, bg->textureWidth(), bg->textureHeight()).has_value(), picked)
        << bg->path() << (picked ? ": picked, still waiting for its first draw" : ": not picked, let go");
  }
  engine::ui::PictureDecodeAhead::Forget();
}

TEST_F(StartSceneTest, AConsentScreenWaitingForThePlayerOpensTheWindowAfterAFewFrames) {
  engine::SceneManager::LoadScene(0);
  host.Send("callSHowPP", "show");
  EXPECT_EQ(StartScene::RunFramesBeforeWindow(rt), 4);
  EXPECT_EQ(Scene(), "Consent");
  EXPECT_EQ(UIManager::Instance().GetPanel<StartPanel>(), nullptr);
}

}  // namespace
}  // namespace game::testing
