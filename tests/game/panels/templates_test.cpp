// The panel templates of the hub and the level flow: they build, every field is set, and every caption fits its box
// in both languages.
#include <gtest/gtest.h>

#include "engine/ui/covers_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/host/language.h"
#include "game/ui/language_text_component.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class TemplatesTest : public PanelTest {};

TEST_F(TemplatesTest, EveryCaptionFitsInBothLanguages) {
  for (const char* name : {"MainPanel", "LevelPanel", "GamePanel", "StartPanel", "LoadPanel"}) {
    for (Language lang : {Language::English, Language::Chinese}) {
      SCOPED_TRACE(std::string(name) + " " + LanguageName(lang));
      CurrentLanguage::value = lang;
      auto prefab = engine::Resources::Load(std::string("UI/") + name);
      ASSERT_NE(prefab, nullptr);
      engine::GameObject* panel = engine::Instantiate(prefab, UIManager::Instance().canvasTrans.get());
      ASSERT_NE(panel, nullptr);
      // Every page, so that captions on hidden pages are measured too.
      for (auto* t : panel->GetComponentsInChildren<engine::Transform>(true)) t->gameObject().SetActive(true);
      Frame();
      int captions = 0;
      for (auto* lt : panel->GetComponentsInChildren<LanguageTextComponent>(true)) {
        engine::ui::Text* text = lt->gameObject().GetComponent<engine::ui::Text>();
        ASSERT_NE(text, nullptr) << lt->gameObject().transform().path();
        EXPECT_EQ(text->text, LanguageTextComponent::BreakLines(lang == Language::Chinese ? lt->ChineseText : lt->EnglishText));
        const auto& layout = text->layout();
        engine::Rect box = text->rectTransform()->rect();
        EXPECT_FALSE(layout.truncated) << text->text;
        EXPECT_LE(layout.width, box.width + 0.5f) << text->text;
        EXPECT_LE(layout.height, box.height + 0.5f) << text->text;
        EXPECT_EQ(layout.lines.size(), 1u) << text->text;  // captions stay on one line
        ++captions;
      }
      if (std::string(name) != "GamePanel") {
        EXPECT_GT(captions, 0);  // the in-level panel has icons only
      }
      engine::Destroy(panel);
      Frame();
    }
  }
}

// The 3D view is not drawn beneath a panel that hides the whole screen: the loading screens and the hub do (the
// garage stage under the hub shows only with the classic menus); a panel over a running level must not.
TEST_F(TemplatesTest, FullScreenPanelsHideThe3DViewAndTheLevelsPanelsLetItShow) {
  struct Case {
    const char* name;
    bool hides;
  };
  for (const Case& c : {Case{"MainPanel", true}, Case{"StartPanel", true}, Case{"LoadPanel", true},
                        Case{"GamePanel", false}, Case{"PausePanel", false}, Case{"WinPanel", false},
                        Case{"LostPanel", false}}) {
    SCOPED_TRACE(c.name);
    auto prefab = engine::Resources::Load(std::string("UI/") + c.name);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* panel = engine::Instantiate(prefab, UIManager::Instance().canvasTrans.get());
    ASSERT_NE(panel, nullptr);
    Frame();
    // The pictures as the renderer has them once it has uploaded them.
    for (auto* image : panel->GetComponentsInChildren<engine::ui::Image>(false))
      if (image->sprite) image->sprite->pixels();
    engine::ui::UITree tree;
    tree.Build();
    EXPECT_EQ(engine::ui::CoversScreen(tree, engine::Input::screenSize()), c.hides);
    engine::Destroy(panel);
    Frame();
  }
}

}  // namespace
}  // namespace game::testing
