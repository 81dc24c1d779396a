/*
 * Writes the caption for the language into the Text beside it, with line breaks expanded; enabling
 * corrects the Chinese caption first.
 */
#include "game/ui/language_text_component.h"

#include "game/ui/language_manager.h"

namespace game {

REFLECT(LanguageTextComponent, mText, ChineseText, EnglishText, TextArr, TextArr2);

void LanguageTextComponent::OnEnable() {
  // The shorter table sets the bound, so an entry without a partner is ignored.
  size_t n = std::min(TextArr.size(), TextArr2.size());
  // The loop goes on after a match, so a later entry equal to the corrected caption would replace
  // it again.
  for (size_t i = 0; i < n; ++i)
    if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
  ChangLanguage(LanguageManager::mLanguage);
}

std::string LanguageTextComponent::BreakLines(std::string text) {
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
  for (char& c : text)
    if (c == '*') c = '\n';
  return text;
}

void LanguageTextComponent::ChangLanguage(Language language) {
  if (!mText) mText = GetComponent<engine::ui::Text>();
  if (!mText) {
    engine::Debug::LogError("LanguageTextComponent: \"" + transform().path() + "\" has no Text to show \"" +
                            (language == Language::Chinese ? ChineseText : EnglishText) + "\"");
    return;
  }
  mText->text = BreakLines(language == Language::Chinese ? ChineseText : EnglishText);
}

}  // namespace game
