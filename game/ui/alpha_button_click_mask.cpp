#include "game/ui/alpha_button_click_mask.h"

#include "engine/ui/ui_tree.h"

namespace game {

REFLECT(AlphaButtonClickMask);

void AlphaButtonClickMask::Awake() { _image = GetComponent<engine::ui::Image>(); }

void AlphaButtonClickMask::Start() {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  engine::ui::Image* image = _image.get();
  // Our pictures keep their pixels in memory, so a sprite with pixels is always readable.
  if (!image || !image->sprite || image->sprite->pixels().empty())
    engine::Debug::LogError("This script need an Image with a readbale Texture2D to work.");
}

std::optional<float> AlphaButtonClickMask::AlphaAt(engine::Vector2 screenPoint) const {
  engine::ui::Image* image = _image.get();
  if (!image || !image->sprite || image->sprite->pixels().empty()) return std::nullopt;
  engine::RectTransform* rt = image->rectTransform();
  if (!rt) return std::nullopt;
  engine::Vector2 local;
  if (!engine::ui::ScreenPointToLocalPointInRectangle(*rt, screenPoint, &local)) return 0.0f;
  engine::Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return 0.0f;
  // Fraction across the element's rectangle, whatever its pivot.
  float u = (local.x - r.x) / r.width;
  float v = (local.y - r.y) / r.height;
  const engine::ui::Sprite& sprite = *image->sprite;
  engine::Rect sr = sprite.rect();
  float tx = (sr.x + u * sr.width) / static_cast<float>(sprite.textureWidth());
  float ty = (sr.y + v * sr.height) / static_cast<float>(sprite.textureHeight());
  return sprite.GetPixelBilinear(tx, ty).a;
}

bool AlphaButtonClickMask::IsRaycastLocationValid(engine::Vector2 screenPoint) {
  std::optional<float> alpha = AlphaAt(screenPoint);
  // Without a picture the mask has nothing to say (its error was logged at start): the rectangle decides.
  if (!alpha) return true;
  return *alpha > 0.1f;
}

}  // namespace game
