/*
 * Shows the Chinese or English sprite, looking up its Image lazily.
 */
#include "game/ui/language_image_component.h"

namespace game {

REFLECT(LanguageImageComponent, mImage, ChineseSprite, EnglishSprite);

void LanguageImageComponent::ChangLanguage(Language language) {
  if (!mImage) mImage = GetComponent<engine::ui::Image>();
  if (!mImage) {
    engine::Debug::LogError("LanguageImageComponent: \"" + transform().path() + "\" has no Image");
    return;
  }
  // Any language other than Chinese takes the English sprite, even an unset one.
  mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}

}  // namespace game
