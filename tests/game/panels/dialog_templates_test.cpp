// The templates of the result, pause and dialog panels and of the HUD's level-end parts: they build, every field of
// the component is set, every caption fits its box on one line in both languages, and no two texts overlap.
#include <gtest/gtest.h>

#include "tests/game/panels/template_checks.h"

namespace game::testing {
namespace {

class DialogTemplatesTest : public TemplateTest {
 protected:
  /// Two texts show together unless they sit in different alternatives: the switch pairs of the settings and the
  /// plates of the results bar (win, fail, skip question, rank-up, congratulation).
  static bool SameScreen(const engine::ui::Text& a, const engine::ui::Text& b, const engine::GameObject& root) {
    auto plate = [&](const engine::ui::Text& t) -> const engine::Transform* {
      const engine::Transform* p = &t.transform();
      const engine::Transform* plateOf = nullptr;
      for (; p && p != &root.transform(); p = p->parent()) {
        const std::string& n = p->gameObject().name();
        if (n == "WinUI" || n == "FailUI" || n == "SkipUI" || n == "RankUp" || n == "Congrats") plateOf = p;
        if (n == "SkipUI") return p;
      }
      return plateOf;
    };
    return plate(a) == plate(b);
  }
};

TEST_F(DialogTemplatesTest, PanelsBuildWithEveryFieldSetAndTheirTextsFit) {
  const char* panels[] = {"WinPanel",    "LostPanel",   "PausePanel", "GetCoinsPanel", "BrawnPanel", "UnlockPanel",
                          "SettingPanel", "ExitPanel", "LogoutPanel", "MsgPanel",      "TipsPanel",  "SidebarPanel"};
  for (const char* name : panels)
    for (Language lang : {Language::English, Language::Chinese}) CheckPanelTemplate(name, lang, SameScreen);
}

TEST_F(DialogTemplatesTest, TheHudsLevelEndPartsBuildAndTheirTextsFit) {
  for (const char* name : {"GameOverMenu", "ReviveMenu"}) {
    for (Language lang : {Language::English, Language::Chinese}) {
      SCOPED_TRACE(std::string(name) + " " + LanguageName(lang));
      CurrentLanguage::value = lang;
      auto prefab = engine::Resources::Load(std::string("Level/") + name);
      ASSERT_NE(prefab, nullptr);
      engine::GameObject* part = engine::Instantiate(prefab, UIManager::Instance().canvasTrans.get());
      ASSERT_NE(part, nullptr);
      EXPECT_FALSE(part->activeSelf());  // switched on by the HUD when its moment comes
      for (auto& c : part->components()) {
        if (c->typeName() == "GameOverMenuManager") {
          EXPECT_EQ(EmptyFields(*c), std::vector<std::string>{});
        }
      }
      // Opened for real (the level end without a save record records nothing), then every part shown.
      part->SetActive(true);
      ActivateAll(*part);
      Frame();
      TemplateTest::CheckTexts(*part, lang, [&](auto& a, auto& b) { return SameScreen(a, b, *part); });
      engine::Destroy(part);
      engine::Time::timeScale(1);  // the revive offer slowed the game down
      UIManager::Instance().HidePanel("LostPanel");
      Run(0.6);
    }
  }
}

}  // namespace
}  // namespace game::testing
