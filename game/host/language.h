// Vaulter — the language of the player's texts.
//
// Every text the player sees exists in Chinese and English. LanguageManager (game/ui) picks the language once at
// start from the system language; the value itself lives here, below the panels, because the host bridge's alerts
// (AdShow::AdFanYi, AdShow::AdAlert) choose their text by it too. LanguageManager::mLanguage names this same value.
#pragma once

namespace game {

/// Stored and compared as int.
enum class Language : int { English = 0, Chinese = 1 };

/// Holder of the process-wide current language; English until a LanguageManager is set up.
struct CurrentLanguage {
  static Language value;
};

/// "English" / "Chinese", as the language's name reads in the log.
const char* LanguageName(Language language);

}  // namespace game
