// The templates of the result, pause and dialog panels and of the HUD's level-end parts: they build, every field of
// the component is set, every caption fits its box on one line in both languages, and no two texts overlap.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "game/host/language.h"
#include "game/ui/language_text_component.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class DialogTemplatesTest : public PanelTest {
 protected:
  /// Every object below `root`, switched on, so that hidden parts are measured too.
  static void ActivateAll(engine::GameObject& root) {
    for (auto* t : root.GetComponentsInChildren<engine::Transform>(true)) t->gameObject().SetActive(true);
  }
  /// Fields of `c`'s own type (not its bases) that the template left empty.
  static std::vector<std::string> EmptyFields(const engine::Component& c) {
    std::vector<std::string> empty;
    const engine::TypeInfo* type = engine::TypeRegistry::Find(c.typeName());
    if (!type) return {"(unregistered type " + c.typeName() + ")"};
    engine::SaveContext ctx;
    ctx.pathOf = [](const engine::GameObject*) { return std::string("x"); };
    for (const auto& f : type->fields) {
      engine::Json v = f.write(&c, ctx);
      if (v.is_null() || (v.is_array() && v.empty())) empty.push_back(f.name);
    }
    return empty;
  }
  void CheckTexts(engine::GameObject& root, Language lang) {
    std::vector<engine::ui::Text*> texts = root.GetComponentsInChildren<engine::ui::Text>(true);
    for (auto* lt : root.GetComponentsInChildren<LanguageTextComponent>(true)) {
      engine::ui::Text* text = lt->gameObject().GetComponent<engine::ui::Text>();
      ASSERT_NE(text, nullptr) << lt->transform().path();
      EXPECT_EQ(text->text, LanguageTextComponent::BreakLines(lang == Language::Chinese ? lt->ChineseText : lt->EnglishText));
    }
    for (engine::ui::Text* text : texts) {
      if (text->text.empty()) continue;
      const auto& layout = text->layout();
      engine::Rect box = text->rectTransform()->rect();
      SCOPED_TRACE(text->transform().path() + " \"" + text->text + "\"");
      EXPECT_FALSE(layout.truncated);
      EXPECT_LE(layout.width, box.width + 0.5f);
      EXPECT_LE(layout.height, box.height + 0.5f);
      EXPECT_EQ(layout.lines.size(), 1u);
    }
    // Texts that show together never overlap (on screen, in the same plate).
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        if (texts[i]->text.empty() || texts[j]->text.empty()) continue;
        if (!SameScreen(*texts[i], *texts[j], root)) continue;
        engine::Rect a = engine::ui::ScreenRect(*texts[i]->rectTransform());
        engine::Rect b = engine::ui::ScreenRect(*texts[j]->rectTransform());
        bool overlap = a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 &&
                       b.y < a.y + a.height - 1;
        EXPECT_FALSE(overlap) << texts[i]->transform().path() << " and " << texts[j]->transform().path();
      }
  }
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
  for (const char* name : panels) {
    for (Language lang : {Language::English, Language::Chinese}) {
      SCOPED_TRACE(std::string(name) + " " + LanguageName(lang));
      CurrentLanguage::value = lang;
      auto prefab = engine::Resources::Load(std::string("UI/") + name);
      ASSERT_NE(prefab, nullptr);
      engine::GameObject* panel = engine::Instantiate(prefab, UIManager::Instance().canvasTrans.get());
      ASSERT_NE(panel, nullptr);
      BasePanel* component = nullptr;
      for (BasePanel* p : panel->GetComponents<BasePanel>())
        if (p->typeName() == name) component = p;
      ASSERT_NE(component, nullptr);
      EXPECT_TRUE(component->formTransForm);
      EXPECT_EQ(EmptyFields(*component), std::vector<std::string>{});
      ActivateAll(*panel);
      Frame();
      CheckTexts(*panel, lang);
      engine::Destroy(panel);
      Frame();
    }
  }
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
      CheckTexts(*part, lang);
      engine::Destroy(part);
      engine::Time::timeScale(1);  // the revive offer slowed the game down
      UIManager::Instance().HidePanel("LostPanel");
      Run(0.6);
    }
  }
}

}  // namespace
}  // namespace game::testing
