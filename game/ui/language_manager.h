// Vaulter — the language of the front end, chosen once from the system language.
//
// A LanguageManager on an object of the first scene sets LanguageManager::mLanguage (Chinese for any Chinese system
// language, English for every other) and, after every scene load, switches the bilingual texts and pictures.
// Texts also switch themselves whenever they are enabled (LanguageTextComponent), so panels made later are right.
// `--lang zh|en` reaches it through Application::SetSystemLanguage before the first scene loads.
#pragma once

#include "engine/core/core.h"
#include "game/host/language.h"

namespace game {

class LanguageManager : public engine::Component {
 public:
  /// The current language, shared with the host bridge's texts (AdShow::AdFanYi).
  static inline Language& mLanguage = CurrentLanguage::value;
  /// True while a manager is set up; later copies remove themselves.
  static bool isLoad;

  /// The game's language for a system language.
  static Language LanguageFor(engine::SystemLanguage system);
  /// Applies mLanguage to every bilingual picture, then every bilingual text, active or not.
  static void ChangLanguge();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool owner_ = false;
  int sceneLoadedId_ = 0;
};

}  // namespace game
