#include "game/ui/language_manager.h"

#include "game/ui/language_image_component.h"
#include "game/ui/language_text_component.h"

namespace game {

REFLECT(LanguageManager);

bool LanguageManager::isLoad = false;

Language LanguageManager::LanguageFor(engine::SystemLanguage system) {
  switch (system) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
    case engine::SystemLanguage::ChineseTraditional:
      return Language::Chinese;
    default:
      return Language::English;
  }
}

void LanguageManager::ChangLanguge() {
  engine::Debug::Log(std::string(LanguageName(mLanguage)) + "=======================");
  for (auto* image : engine::Objects::FindObjectsOfType<LanguageImageComponent>(true)) image->ChangLanguage(mLanguage);
  for (auto* text : engine::Objects::FindObjectsOfType<LanguageTextComponent>(true)) text->ChangLanguage(mLanguage);
}

void LanguageManager::Awake() {
  if (isLoad) {
    engine::Destroy(&gameObject());
    return;
  }
  isLoad = true;
  owner_ = true;
  engine::DontDestroyOnLoad(&gameObject());
  mLanguage = LanguageFor(engine::Application::systemLanguage());
  sceneLoadedId_ = engine::SceneManager::AddSceneLoaded([](const engine::Scene&) { ChangLanguge(); });
}

// The manager lives as long as the game; when it does go (the end of a run, a test), the next one may take over.
void LanguageManager::OnDestroy() {
  if (!owner_) return;
  engine::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
  isLoad = false;
}

}  // namespace game
