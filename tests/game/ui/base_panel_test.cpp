/*
 * Tests what a panel does from creation until it is destroyed: its opacity groups, the pop-in of
 * its buttons, and the side insets it takes from the host's channel answer. Each test first writes
 * a panel template as an asset, then shows the panel through the UI manager and runs time forward.
 * The channel request goes out on creation and its answer arrives later through the receiver, so
 * the tests decide when, or whether, the host replies.
 */
#include "game/ui/base_panel.h"

#include "game/ui/button_anime.h"
#include "game/ui/ui_manager.h"
#include "test_panels.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

using engine::Ref;
using engine::Vector2;

class BasePanelTest : public UITest {
 protected:
  UIManager& ui() { return UIManager::Instance(); }
  static void ExpectOffsets(const engine::RectTransform& form, Vector2 min, Vector2 max) {
    EXPECT_FLOAT_EQ(form.offsetMin().x, min.x);
    EXPECT_FLOAT_EQ(form.offsetMin().y, min.y);
    EXPECT_FLOAT_EQ(form.offsetMax().x, max.x);
    EXPECT_FLOAT_EQ(form.offsetMax().y, max.y);
  }
};

TEST_F(BasePanelTest, CreationAddsOpacityGroupsAndAsksForTheChannel) {
  WriteAsset("UI/ProbePanel", PanelTemplate("ProbePanel"));
  auto* panel = ui().ShowPanel<ProbePanel>();
  ASSERT_NE(panel, nullptr);
  // One group sits on the panel's root and the other on its first child.
  EXPECT_EQ(panel->panelCanvasGroup.get(), panel->gameObject().GetComponent<engine::ui::CanvasGroup>());
  EXPECT_EQ(panel->canvasGroup.get(),
            panel->transform().GetChild(0)->gameObject().GetComponent<engine::ui::CanvasGroup>());
  EXPECT_NE(panel->canvasGroup.get(), nullptr);
  EXPECT_EQ(host.CallsTo("onChannelInfo").size(), 1u);
  EXPECT_EQ(receiver->ActionCh.size(), 1u);
}

TEST_F(BasePanelTest, ButtonsPopInOnGameTime) {
  WriteAsset("UI/ButtonsPanel",
             PanelTemplate("ButtonsPanel", R"(, "buttons": ["Form/Play", "Form/Close"], "OpenButtnAnime": true,
                                               "fadeTime": 1.0)"));
  // Time is stopped before the panel is shown. The 2 s run then outlasts the 1 s fade, so the
  // panel is fully opaque while its buttons are still at scale 0.
  engine::Time::timeScale(0);
  auto* panel = ui().ShowPanel<ButtonsPanel>();
  ASSERT_NE(panel, nullptr);
  Run(2.0);
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f) << "the panel itself shows while paused";
  for (auto& b : panel->buttons) {
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.0f) << "buttons wait for game time";
    EXPECT_EQ(b->GetComponent<ButtonAnime>(), nullptr);
  }
  engine::Time::timeScale(1);
  Run(0.5);
  for (auto& b : panel->buttons) {
    EXPECT_GT(b->transform().localScale().x, 0.0f);
    EXPECT_EQ(b->GetComponent<ButtonAnime>(), nullptr) << "the press effect comes when the pop-in ends";
  }
  // Together with the 0.5 s above this makes 1.1 s of game time, by which the pop-in must have
  // ended and the press effect been added.
  Run(0.6);
  for (auto& b : panel->buttons) {
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
    EXPECT_NE(b->GetComponent<ButtonAnime>(), nullptr);
  }
}

TEST_F(BasePanelTest, ButtonsKeepTheirScaleWithoutThePopIn) {
  struct Case {
    const char* what;
    const char* fields;
    size_t buttons;
  };
  const Case cases[] = {
      {"flag off", R"(, "buttons": ["Form/Play"], "OpenButtnAnime": false)", 1},
      {"empty list", R"(, "buttons": [], "OpenButtnAnime": true)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAsset("UI/ButtonsPanel", PanelTemplate("ButtonsPanel", c.fields));
    // Both cases write to the same asset path, so the cache is emptied to make the second one load
    // its own template.
    engine::Resources::ClearCache();
    auto* panel = ui().ShowPanel<ButtonsPanel>();
    ASSERT_NE(panel, nullptr);
    // Kept short on purpose: a pop-in started by mistake would still be far from full scale,
    // whereas a long run would let it finish and hide the error.
    Run(0.05);
    ASSERT_EQ(panel->buttons.size(), c.buttons);
    for (const char* name : {"Form/Play", "Form/Close"}) {
      engine::Transform* b = panel->transform().Find(name);
      ASSERT_NE(b, nullptr);
      EXPECT_FLOAT_EQ(b->localScale().x, 1.0f);
      EXPECT_EQ(b->gameObject().GetComponent<ButtonAnime>(), nullptr);
    }
    ui().HidePanel<ButtonsPanel>();
    Run(1.0);
  }
}

TEST_F(BasePanelTest, ChannelAnswerInsetsTheFormHorizontally) {
  WriteAsset("UI/ProbePanel", PanelTemplate("ProbePanel"));
  struct Case {
    const char* answer;  // nullptr: the host never answers
    int width;
    Vector2 min, max;
  };
  // An answer replaces all four offsets: 40 gives 40 on the left, -40 on the right and 0
  // vertically. An answer of 0 also clears the template's 100 and 50, which is what sets it apart
  // from no answer, since width is 0 in both.
  const Case cases[] = {
      {R"({"safeSize": 40})", 40, {40, 0}, {-40, 0}},
      {R"({"safeSize": 0})", 0, {0, 0}, {0, 0}},
      {nullptr, 0, {100, 50}, {-100, -50}},  // the template's offsets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "no answer");
    auto* panel = ui().ShowPanel<ProbePanel>();
    ASSERT_NE(panel, nullptr);
    if (c.answer) host.AnswerOldest("onChannelInfo", "callChannel", c.answer);
    Run(1.0);
    EXPECT_EQ(panel->width, c.width);
    ExpectOffsets(*panel->formTransForm, c.min, c.max);
    ui().HidePanel<ProbePanel>();
    Run(1.0);
    // The case without an answer leaves its callback waiting. Clearing the list keeps it from
    // being taken for the next panel's.
    receiver->ActionCh.clear();
  }
}

TEST_F(BasePanelTest, AnswerArrivingAfterThePanelWasDestroyedIsIgnored) {
  WriteAsset("UI/ProbePanel", PanelTemplate("ProbePanel"));
  // The reference turns false once the panel is destroyed, which proves below that the first panel
  // is really gone before the second opens.
  Ref<ProbePanel> first(ui().ShowPanel<ProbePanel>());
  Run(0.5);
  ui().HidePanel<ProbePanel>();
  Run(1.0);
  ASSERT_FALSE(first);
  auto* second = ui().ShowPanel<ProbePanel>();
  ASSERT_EQ(receiver->ActionCh.size(), 2u) << "the destroyed panel's request is still the oldest";

  // Answers are matched to requests in the order they were asked, so 30 goes to the destroyed
  // panel and must leave the second at width 0 with its template offsets. Only the next answer,
  // 12, is the second panel's own.
  host.AnswerOldest("onChannelInfo", "callChannel", R"({"safeSize": 30})");
  EXPECT_NO_FATAL_FAILURE(Run(0.1));
  EXPECT_EQ(second->width, 0) << "the first answer belonged to the destroyed panel";
  ExpectOffsets(*second->formTransForm, {100, 50}, {-100, -50});

  host.AnswerOldest("onChannelInfo", "callChannel", R"({"safeSize": 12})");
  Run(0.1);
  EXPECT_EQ(second->width, 12);
  ExpectOffsets(*second->formTransForm, {12, 0}, {-12, 0});
}

TEST_F(BasePanelTest, PanelStillOpensWhenTheHostLacksTheChannelMethod) {
  WriteAsset("UI/ProbePanel", PanelTemplate("ProbePanel"));
  // Set before the panel is shown, because creation is when the request is made. The failed call
  // may only leave a log entry; the panel must still initialise once and fade in.
  host.MissingMethods({"onChannelInfo"});
  engine::Debug::Capture log;
  ProbePanel* panel = nullptr;
  EXPECT_NO_THROW(panel = ui().ShowPanel<ProbePanel>());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(log.Contains("onChannelInfo"));
  Run(1.0);
  EXPECT_EQ(panel->inits, 1);
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
}

}  // namespace
}  // namespace game::testing
