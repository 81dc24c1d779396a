// Vaulter — lets clicks through where a button's picture is transparent (round buttons, cut-out shapes).
//
// Put it next to the button's Image. A point counts as a hit when the picture's alpha there is above 0.1.
#pragma once

#include <optional>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"

namespace game {

class AlphaButtonClickMask : public engine::Component, public engine::ui::ICanvasRaycastFilter {
 public:
  engine::Ref<engine::ui::Image> _image;

  void Awake() override;
  void Start() override;
  bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;

  /// Picture alpha at a screen point (bilinear); nullopt when there is no picture to look at.
  std::optional<float> AlphaAt(engine::Vector2 screenPoint) const;
};

}  // namespace game
