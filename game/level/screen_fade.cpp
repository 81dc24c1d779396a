/*
 * Fades the alpha of the object's graphic over unscaled time, so a slowed game does not slow the
 * fade. Each enabling starts it afresh.
 */
#include "game/level/screen_fade.h"

#include "engine/ui/graphic.h"

namespace game {

REFLECT(ScreenFade, from, to, duration);

void ScreenFade::OnEnable() {
  elapsed_ = 0;
  Apply(from);
}

void ScreenFade::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  const float t = duration > 0 ? engine::Mathf::Clamp01(elapsed_ / duration) : 1.0f;
  Apply(engine::Mathf::Lerp(from, to, t));
  // Only a fade that ends fully clear switches its object off; one that ends visible stays on as a
  // cover.
  if (t >= 1 && to <= 0) gameObject().SetActive(false);
}

void ScreenFade::Apply(float alpha) {
  if (auto* g = GetComponent<engine::ui::Graphic>()) g->color.a = alpha;
}

}  // namespace game
