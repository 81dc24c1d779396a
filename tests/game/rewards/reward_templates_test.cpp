// The templates of the reward panels and the host's offers: they build, every field is set, the markers, covers and wheel are where the
// panels look for them, and every caption fits its box on one line in both languages without overlapping another.
#include <gtest/gtest.h>

#include "game/rewards/gird_panel.h"
#include "game/rewards/sign_panel.h"
#include "game/rewards/turn_panel.h"
#include "tests/game/panels/template_checks.h"

namespace game::testing {
namespace {

class RewardTemplatesTest : public TemplateTest {
 protected:
  /// Parts that never show together: the grid's free and video draw buttons (one place), the rain's intro and
  /// rain views.
  static bool SameScreen(const engine::ui::Text& a, const engine::ui::Text& b) {
    auto under = [](const engine::ui::Text& t, const char* name) {
      for (const engine::Transform* p = &t.transform(); p; p = p->parent())
        if (p->gameObject().name() == name) return true;
      return false;
    };
    for (auto [one, other] : {std::pair{"FreeBtn", "OpenBtn"}, std::pair{"OpenForm", "FDYForm"}})
      if ((under(a, one) && under(b, other)) || (under(a, other) && under(b, one))) return false;
    return true;
  }
};

TEST_F(RewardTemplatesTest, PanelsBuildWithEveryFieldSetAndTheirTextsFit) {
  for (const char* name : {"SignPanel", "GirdPanel", "TurnPanel", "FDPanel", "FDYPanel"})
    for (Language lang : {Language::English, Language::Chinese})
      CheckPanelTemplate(name, lang, [](const engine::ui::Text& a, const engine::ui::Text& b, const engine::GameObject&) {
        return SameScreen(a, b);
      });
}

TEST_F(RewardTemplatesTest, TheCheckInHasSevenDaysWithTheirMarkersAndControls) {
  SignPanel* sign = Open<SignPanel>();
  ASSERT_EQ(sign->checkInButtons.size(), 7u);
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    engine::Transform& item = sign->checkInButtons[day - 1]->transform();
    ASSERT_GE(item.childCount(), 6);
    EXPECT_EQ(item.GetChild(SignPanel::kPendingMarker)->gameObject().name(), "Pending");
    EXPECT_EQ(item.GetChild(SignPanel::kTodayMarker)->gameObject().name(), "Today");
    EXPECT_EQ(item.GetChild(SignPanel::kSignedMarker)->gameObject().name(), "Signed");
    // The make-up control is the pending marker; the free sign-in sits in the today marker; both name this day.
    auto* makeUp = item.GetChild(SignPanel::kPendingMarker)->gameObject().GetComponent<engine::ui::Button>();
    engine::Transform* signBtn = item.GetChild(SignPanel::kTodayMarker)->Find("SignBtn");
    ASSERT_NE(makeUp, nullptr);
    ASSERT_NE(signBtn, nullptr);
    auto* sign1 = signBtn->gameObject().GetComponent<engine::ui::Button>();
    ASSERT_NE(sign1, nullptr);
    ASSERT_EQ(makeUp->onClick.persistent.size(), 1u);
    ASSERT_EQ(sign1->onClick.persistent.size(), 1u);
    EXPECT_EQ(makeUp->onClick.persistent[0].method, "BuSign");
    EXPECT_EQ(makeUp->onClick.persistent[0].arg, std::to_string(day));
    EXPECT_EQ(sign1->onClick.persistent[0].method, "Sign");
    EXPECT_EQ(sign1->onClick.persistent[0].arg, std::to_string(day));
  }
}

TEST_F(RewardTemplatesTest, GridEntriesCarryTheirBoxIdsAndTheWheelItsPrice) {
  GirdPanel* grid = Open<GirdPanel>();
  ASSERT_EQ(grid->Items.size(), 9u);
  ASSERT_EQ(grid->imgs.size(), 9u);
  ASSERT_EQ(grid->sprites.size(), 2u);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(grid->Items[k]->id, k);
    EXPECT_EQ(grid->imgs[k]->id, k);
    EXPECT_TRUE(grid->Items[k]->box);
  }
  TurnPanel* wheel = Open<TurnPanel>();
  EXPECT_EQ(wheel->drawPrice, 500);
  EXPECT_EQ(wheel->price->text, "X500");
  EXPECT_FLOAT_EQ(wheel->turnTable->transform().localEulerAngles().z, 0.0f);  // segment 1 under the pointer
}

}  // namespace
}  // namespace game::testing
