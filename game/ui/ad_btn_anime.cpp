/*
 * Start launches a single yoyo tween that the engine then runs, without per-frame code here.
 */
#include "game/ui/ad_btn_anime.h"

#include "engine/tween/tween.h"

namespace game {

REFLECT(AdBtnAnime, fadeTime);

void AdBtnAnime::Start() {
  engine::DORotate(transform(), engine::Vector3{0, 0, 20}, fadeTime)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(true);
}

}  // namespace game
