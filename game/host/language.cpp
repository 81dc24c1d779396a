/*
 * Holds the current language and names it for the log, with "Unknown" for a value outside the
 * enum.
 */
#include "game/host/language.h"

namespace game {

Language CurrentLanguage::value = Language::English;

const char* LanguageName(Language language) {
  switch (language) {
    case Language::English: return "English";
    case Language::Chinese: return "Chinese";
  }
  return "Unknown";
}

}  // namespace game
