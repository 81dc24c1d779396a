// Vaulter — keeps a form clear of the screen's unsafe left and right edges (a notch, rounded corners): the
// channel's safeSize insets it on both sides.
#pragma once

#include "engine/core/core.h"

namespace game {

class AdaptScreen : public engine::Component {
 public:
  /// The rectangle to inset.
  engine::Ref<engine::RectTransform> formTransForm;
  /// The last safe-area size received.
  int width = 0;

  void Start() override;
  /// Insets the form by `safeSize` units left and right and clears its vertical offsets.
  void Apply(int safeSize);
};

}  // namespace game
