/*
 * Checks the life of a panel under UIManager: opening it from a template, finding it again, hiding
 * it and coping with a bad template. The manager looks templates up by panel type name, parents
 * the panel to one canvas and keeps it in panelDic until its hide has finished. The tests step
 * frames and read scales, positions and alphas, and a time scale of 0 separates what runs on real
 * time from what waits for game time.
 */
#include "game/ui/ui_manager.h"

#include "engine/ui/canvas.h"
#include "test_panels.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

using engine::Debug::Capture;
using engine::Ref;

class UIManagerTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    WriteAsset("UI/ProbePanel", PanelTemplate("ProbePanel"));
    // The file carries one panel's name but its root holds a ProbePanel, so the lookup succeeds
    // and the type check has to fail. No file is written for NoTemplatePanel.
    WriteAsset("UI/WrongRootPanel", PanelTemplate("ProbePanel"));
  }
  UIManager& ui() { return UIManager::Instance(); }
};

TEST_F(UIManagerTest, CanvasComesFromItsTemplateAndSurvivesSceneLoads) {
  engine::Transform* canvas = ui().canvasTrans.get();
  ASSERT_NE(canvas, nullptr);
  auto* scaler = canvas->gameObject().GetComponent<engine::ui::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_NE(canvas->gameObject().GetComponent<engine::ui::Canvas>(), nullptr);
  EXPECT_EQ(scaler->referenceResolution.x, 1280);
  EXPECT_EQ(scaler->referenceResolution.y, 720);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
  EXPECT_NE(canvas->gameObject().rectTransform(), nullptr);
  EXPECT_EQ(canvas->gameObject().sceneHandle(), -1);
  EXPECT_EQ(ui().canvasTrans.get(), canvas) << "one canvas for the whole game";
}

TEST_F(UIManagerTest, ShowingTwiceReturnsTheSamePanelWithoutReplayingAnything) {
  auto* panel = ui().ShowPanel<ProbePanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->inits, 0) << "Init waits for the engine to start the panel";
  EXPECT_EQ(panel->shows, 1);
  EXPECT_EQ(panel->transform().parent(), ui().canvasTrans.get());
  // One second is enough for the engine to call Init and for the opening animation to reach full
  // alpha.
  Run(1.0);
  ASSERT_EQ(panel->inits, 1);
  ASSERT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);

  panel->formTransForm->localScale({0.7f, 0.7f, 0.7f});  // any replayed pop-in would move this
  EXPECT_EQ(ui().ShowPanel<ProbePanel>(), panel);
  Run(0.5);
  EXPECT_EQ(panel->inits, 1);
  EXPECT_EQ(panel->shows, 1);
  EXPECT_FLOAT_EQ(panel->formTransForm->localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
  EXPECT_EQ(ui().GetPanel<ProbePanel>(), panel);
}

TEST_F(UIManagerTest, ShowDuringHideReturnsTheDyingPanelThenANewOne) {
  auto* panel = ui().ShowPanel<ProbePanel>();
  Run(1.0);
  // The Ref reports when the panel is destroyed; the raw pointer must not be followed after that.
  Ref<ProbePanel> old(panel);
  Capture log;
  ui().HidePanel<ProbePanel>();
  Run(0.2);
  EXPECT_EQ(ui().ShowPanel<ProbePanel>(), panel) << "still registered while it drops out";
  EXPECT_EQ(ui().GetPanel<ProbePanel>(), panel);
  EXPECT_EQ(panel->shows, 1) << "and nothing is replayed";
  // This brings the hide to 0.8 s in total. The panel was still registered at 0.2 s, so the entry
  // has to go when the animation ends, not when the hide begins.
  Run(0.6);
  EXPECT_FALSE(old) << "destroyed when the hide animation ended";
  EXPECT_TRUE(log.Contains("删除面板"));
  EXPECT_EQ(ui().GetPanel<ProbePanel>(), nullptr);
  EXPECT_EQ(ui().panelDic.count("ProbePanel"), 0u);

  auto* fresh = ui().ShowPanel<ProbePanel>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(Ref<ProbePanel>(fresh));
  Run(0.1);
  EXPECT_EQ(fresh->inits, 1);
}

TEST_F(UIManagerTest, HidingWhilePausedMovesTheFormButWaitsForGameTimeToFinish) {
  auto* panel = ui().ShowPanel<ProbePanel>();
  Run(1.0);
  Ref<ProbePanel> ref(panel);
  bool called = false;
  // Paused only after the opening animation has finished, so what moves from here on belongs to
  // the hide.
  engine::Time::timeScale(0);
  // A value other than 1 makes the reset at the start of the hide visible.
  panel->canvasGroup->alpha = 0.4f;
  // Hidden through the panel itself and not through the manager: it ends up inactive but not
  // destroyed, so its fields can still be read at the end.
  panel->HidePanel([&] { called = true; });
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f) << "the hide starts from a fully drawn first child";
  Run(1.0);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(panel->formTransForm->localPosition().y, -1100.0f, 0.01f) << "the form drops on real time";
  EXPECT_NEAR(panel->formTransForm->localScale().x, 0.0f, 1e-4f) << "and shrinks on real time";
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f) << "the fade waits for game time";
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
  EXPECT_FALSE(called);

  engine::Time::timeScale(1);
  // Game time runs again, and 0.6 s of it is enough for the fade, the deactivation and the
  // callback.
  Run(0.6);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 0.0f);
  EXPECT_TRUE(called);
}

TEST_F(UIManagerTest, HidingThroughTheManagerWhilePausedKeepsThePanelRegistered) {
  ui().ShowPanel<ProbePanel>();
  Run(1.0);
  engine::Time::timeScale(0);
  ui().HidePanel<ProbePanel>();
  // Two seconds of real time pass while game time stands still, so the entry must stay until the
  // time scale is restored.
  Run(2.0);
  EXPECT_NE(ui().GetPanel<ProbePanel>(), nullptr);
  engine::Time::timeScale(1);
  Run(0.6);
  EXPECT_EQ(ui().GetPanel<ProbePanel>(), nullptr);
}

TEST_F(UIManagerTest, HidingAPanelThatIsNotOpenDoesNothing) {
  Capture log;
  ui().HidePanel<ProbePanel>();
  Run(1.0);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(ui().GetPanel<ProbePanel>(), nullptr);
}

TEST_F(UIManagerTest, MissingOrWrongTemplateIsAnErrorNamingThePathAndTheGameGoesOn) {
  struct Case {
    // Returning the base type lets one table hold calls for different panel types.
    std::function<BasePanel*()> show;
    const char* path;
  };
  const Case cases[] = {
      {[this] { return ui().ShowPanel<NoTemplatePanel>(); }, "UI/NoTemplatePanel"},
      {[this] { return ui().ShowPanel<WrongRootPanel>(); }, "UI/WrongRootPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each case keeps a path logged by the first from satisfying the second.
    Capture log;
    EXPECT_EQ(c.show(), nullptr);
    EXPECT_TRUE(log.Contains(c.path));
    Run(0.1);
  }
  // A failed show must leave no entry behind, or a later lookup by that name would find one.
  EXPECT_TRUE(ui().panelDic.empty());
  EXPECT_NE(ui().ShowPanel<ProbePanel>(), nullptr) << "other panels still open";
}

TEST_F(UIManagerTest, ShowAnimationRunsOnRealTime) {
  // Set before the panel opens, so the whole animation has to run without game time.
  engine::Time::timeScale(0);
  auto* panel = ui().ShowPanel<ProbePanel>();
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 0.0f);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0.0f);
  float largest = 0;
  // 30 frames of 1/60 s make half a second. The largest scale is tracked frame by frame because
  // the overshoot is brief and the form has settled at 1 by the end.
  for (int i = 0; i < 30; ++i) {
    Frame();
    largest = std::max(largest, panel->formTransForm->localScale().x);
  }
  EXPECT_GT(largest, 1.4f) << "the form overshoots on its way in";
  EXPECT_FLOAT_EQ(panel->formTransForm->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
}

}  // namespace
}  // namespace game::testing
