/*
 * Checks how the display language is chosen and how it reaches captions and pictures. A system
 * language or locale is mapped to a Language, which the first LanguageManager stores in the static
 * mLanguage. Captions take their text from it when their object is activated, and pictures switch
 * when a scene loads. Because the static outlives a test, the fixture sets it back to English each
 * time.
 */
#include "game/ui/language_manager.h"

#include "game/host/ad_show.h"
#include "game/ui/language_image_component.h"
#include "game/ui/language_text_component.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

using engine::SystemLanguage;

TEST(LanguageManager, SystemLanguageTable) {
  struct Case {
    SystemLanguage system;
    Language language;
  };
  // The three Chinese values give Chinese; the other values listed, Unknown included, fall back to
  // English.
  const Case cases[] = {
      {SystemLanguage::Chinese, Language::Chinese},
      {SystemLanguage::ChineseSimplified, Language::Chinese},
      {SystemLanguage::ChineseTraditional, Language::Chinese},
      {SystemLanguage::Japanese, Language::English},
      {SystemLanguage::Korean, Language::English},
      {SystemLanguage::English, Language::English},
      {SystemLanguage::French, Language::English},
      {SystemLanguage::Unknown, Language::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.system));
    EXPECT_EQ(LanguageManager::LanguageFor(c.system), c.language);
  }
}

TEST(LanguageManager, LocalesFromTheEnvironment) {
  struct Case {
    const char* locale;
    Language language;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", Language::Chinese}, {"zh_TW.UTF-8", Language::Chinese}, {"zh_HK", Language::Chinese},
      {"zh", Language::Chinese},          {"ja_JP.UTF-8", Language::English}, {"en_GB.UTF-8", Language::English},
      {"de_DE", Language::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Two mappings run in a row here, locale to system language and then to game language, with
    // and without a region or encoding suffix.
    EXPECT_EQ(LanguageManager::LanguageFor(engine::Application::LanguageFromLocale(c.locale)), c.language);
  }
}

class LanguageTest : public UITest {
 protected:
  void TearDown() override {
    LanguageManager::mLanguage = Language::English;
    UITest::TearDown();
  }
  LanguageManager* MakeManager(SystemLanguage system) {
    // The system language has to be set first because the manager makes its choice while the
    // component is being added.
    engine::Application::SetSystemLanguage(system);
    return engine::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
  }
  LanguageTextComponent* MakeText(const std::string& ch, const std::string& en, bool active = true) {
    auto* g = engine::GameObject::Create("Caption", true);
    // The object stays inactive while its fields are filled in. Activation then applies the
    // language with both texts in place; on an active object the component would be enabled before
    // they were set.
    g->SetActive(false);
    g->AddComponent<engine::ui::Text>();
    auto* t = g->AddComponent<LanguageTextComponent>();
    t->ChineseText = ch;
    t->EnglishText = en;
    g->SetActive(active);
    return t;
  }
  static const std::string& Shown(const LanguageTextComponent& t) {
    return t.gameObject().GetComponent<engine::ui::Text>()->text;
  }
};

TEST_F(LanguageTest, ManagerChoosesTheLanguageOnceAndLaterCopiesRemoveThemselves) {
  auto* first = MakeManager(SystemLanguage::ChineseTraditional);
  EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
  EXPECT_TRUE(LanguageManager::isLoad);
  EXPECT_EQ(AdShow::AdFanYi("中", "en"), "中") << "the host's texts follow the same language";
  EXPECT_EQ(first->gameObject().sceneHandle(), -1);

  // Held through a Ref because this copy destroys itself: it still exists here and is gone after
  // the next frame.
  engine::Ref<LanguageManager> second(MakeManager(SystemLanguage::Japanese));
  // Japanese would map to English, so a value that is still Chinese shows that the copy left the
  // choice alone.
  EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese) << "the copy chooses nothing";
  Frame();
  EXPECT_FALSE(second);
  EXPECT_TRUE(engine::Ref<LanguageManager>(first));
}

TEST_F(LanguageTest, CaptionCorrectionsApplyOnlyToExactMatches) {
  LanguageManager::mLanguage = Language::Chinese;
  struct Case {
    const char* chinese;
    const char* shown;
  };
  // A correction needs the whole caption to match: \"不\" becomes \"取消\", but \"不要\" and \" 不\"
  // with its leading space stay as they are.
  const Case cases[] = {
      {"对", "确定"},     {"不", "取消"},       {"加载", "加载中"}, {"戏", "开始"},
      {"附件", "配件"},   {"范围", "开始射击"}, {"不要", "不要"},   {"游戏", "游戏"},
      {"加载中", "加载中"}, {" 不", " 不"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chinese);
    auto* t = MakeText(c.chinese, "English");
    EXPECT_EQ(Shown(*t), c.shown);
  }
  LanguageManager::mLanguage = Language::English;
  // The corrections belong to the Chinese text; with English selected the English caption is shown
  // as written.
  EXPECT_EQ(Shown(*MakeText("不", "Cancel")), "Cancel");
}

TEST_F(LanguageTest, StarAndBackslashNBothBreakLines) {
  struct Case {
    const char* english;
    const char* shown;
  };
  // In these literals \\n is two characters, a backslash and the letter n, and the pair becomes
  // one line break. A backslash before another letter or at the end of the text is kept.
  const Case cases[] = {
      {"Free*Coins", "Free\nCoins"},
      {"Free\\nCoins", "Free\nCoins"},
      {"a*b\\nc", "a\nb\nc"},
      {"back\\slash", "back\\slash"},
      {"ends with \\", "ends with \\"},
      {"no break", "no break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Shown(*MakeText("中文", c.english)), c.shown);
  }
  LanguageManager::mLanguage = Language::Chinese;
  EXPECT_EQ(Shown(*MakeText("领取*金币", "x")), "领取\n金币");
}

TEST_F(LanguageTest, SceneLoadSwitchesPicturesAndTextsActiveOrNot) {
  WriteAsset("scenes/Empty", R"({"name": "Empty", "objects": []})");
  // The scene file was written after the fixture started, so the build list is read again before
  // LoadScene looks for it by name.
  engine::SceneManager::ReloadBuildList();
  auto zh = engine::ui::Sprite::Create(1, 1, {255, 0, 0, 255}, "zh");
  auto en = engine::ui::Sprite::Create(1, 1, {0, 0, 255, 255}, "en");

  auto* manager = MakeManager(SystemLanguage::ChineseSimplified);
  auto* holder = engine::GameObject::Create("Holder", true);
  // The picture is a child of this holder and so outlives the loads of the empty scene, which lets
  // the same image be checked twice.
  engine::DontDestroyOnLoad(holder);
  auto* pictureObject = engine::GameObject::Create("Picture", true);
  pictureObject->transform().SetParent(&holder->transform());
  auto* image = pictureObject->AddComponent<engine::ui::Image>();
  auto* picture = pictureObject->AddComponent<LanguageImageComponent>();
  picture->ChineseSprite = zh;
  picture->EnglishSprite = en;
  // An inactive object would be missed by a search of active ones only, so this checks that the
  // switch reaches it too.
  pictureObject->SetActive(false);
  EXPECT_EQ(image->sprite, nullptr) << "pictures switch only at scene loads";

  engine::Debug::Capture log;
  ASSERT_TRUE(engine::SceneManager::LoadScene("Empty"));
  Frame();
  EXPECT_EQ(image->sprite, zh);
  EXPECT_TRUE(log.Contains("Chinese======================="));

  // Changed by hand between loads, to show that each load applies the current language and not the
  // one chosen at the start.
  LanguageManager::mLanguage = Language::English;
  ASSERT_TRUE(engine::SceneManager::LoadScene("Empty"));
  Frame();
  EXPECT_EQ(image->sprite, en);
  (void)manager;
}

TEST_F(LanguageTest, ComponentsWithoutTheirWidgetSayWhereTheyAre) {
  engine::Debug::Capture log;
  auto* g = engine::GameObject::Create("Lonely", true);
  auto* t = g->AddComponent<LanguageTextComponent>();
  // Called directly on an object with no Text or Image. Each component is expected to log its own
  // type and the object's name and let the test go on.
  t->ChangLanguage(Language::English);
  g->AddComponent<LanguageImageComponent>()->ChangLanguage(Language::English);
  EXPECT_TRUE(log.Contains("LanguageTextComponent: \"Lonely\""));
  EXPECT_TRUE(log.Contains("LanguageImageComponent: \"Lonely\""));
}

}  // namespace
}  // namespace game::testing
