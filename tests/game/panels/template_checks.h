// Checks of a panel template: it builds with every field of its component set, and its texts fit their boxes on one
// line in both languages without two texts that show together overlapping.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "game/host/language.h"
#include "game/ui/language_text_component.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {

class TemplateTest : public PanelTest {
 protected:
  /// Whether two texts of the template show at the same time (so must not overlap).
  using SameScreenFn = std::function<bool(const engine::ui::Text&, const engine::ui::Text&)>;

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
  /// Whether two texts of a panel show at the same time, given the panel's root.
  using SameScreenInFn =
      std::function<bool(const engine::ui::Text&, const engine::ui::Text&, const engine::GameObject& root)>;

  /// Builds the panel template "UI/<name>" in `lang` under the panel canvas with every part shown, checks that its
  /// component has every field set and that its texts fit, and destroys it again.
  void CheckPanelTemplate(const std::string& name, Language lang, const SameScreenInFn& sameScreen) {
    SCOPED_TRACE(name + " " + LanguageName(lang));
    CurrentLanguage::value = lang;
    auto prefab = engine::Resources::Load("UI/" + name);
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
    CheckTexts(*panel, lang, [&](const engine::ui::Text& a, const engine::ui::Text& b) { return sameScreen(a, b, *panel); });
    engine::Destroy(panel);
    Frame();
  }

  static void CheckTexts(engine::GameObject& root, Language lang, const SameScreenFn& sameScreen) {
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
        if (!sameScreen(*texts[i], *texts[j])) continue;
        engine::Rect a = engine::ui::ScreenRect(*texts[i]->rectTransform());
        engine::Rect b = engine::ui::ScreenRect(*texts[j]->rectTransform());
        bool overlap = a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 &&
                       b.y < a.y + a.height - 1;
        EXPECT_FALSE(overlap) << texts[i]->transform().path() << " and " << texts[j]->transform().path();
      }
  }
};

}  // namespace game::testing
