#include "game/ui/button_anime.h"

#include "engine/tween/tween.h"

namespace game {

REFLECT(ButtonAnime, Rate, btnTime);

void ButtonAnime::Start() { BaseScale = transform().localScale(); }

// A new tween on every event; the earlier ones are left running, and the newest, started last, has the last word.
void ButtonAnime::Grow() {
  engine::DOScale(transform(), BaseScale * Rate, btnTime).SetEase(engine::Ease::OutBounce).SetUpdate(true);
}

void ButtonAnime::Shrink() {
  engine::DOScale(transform(), BaseScale, btnTime).SetEase(engine::Ease::OutBounce).SetUpdate(true);
}

}  // namespace game
