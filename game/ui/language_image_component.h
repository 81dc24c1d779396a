// Vaulter — a picture with a Chinese and an English variant (captions drawn into the picture).
//
// Pictures switch when a scene has loaded (LanguageManager::ChangLanguge), not when they are enabled.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/host/language.h"

namespace game {

class LanguageImageComponent : public engine::Component {
 public:
  /// The picture shown; found on the same object when first needed.
  engine::Ref<engine::ui::Image> mImage;
  engine::ui::SpritePtr ChineseSprite;
  engine::ui::SpritePtr EnglishSprite;

  void ChangLanguage(Language language);
};

}  // namespace game
