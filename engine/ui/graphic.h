// Vaulter UI — Graphic: the base of everything the UI draws (Image, Text).
//
// A Graphic draws inside its object's RectTransform and, when raycastTarget is set, takes the pointer there.
// At most one Graphic per object is drawn (the first enabled one).
#pragma once

#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_batch.h"

namespace engine::ui {

class Graphic : public Component {
 public:
  /// Base colour (multiplies a sprite's pixels; a text's colour).
  Color color = Color::white();
  /// Takes the pointer (the event system hit-tests only raycast targets).
  bool raycastTarget = true;

  /// Run-time multipliers, never saved: a Selectable's colour transition and a Toggle's check mark fade.
  Color tintColor = Color::white();
  float alphaMultiplier = 1;

  RectTransform* rectTransform() const { return gameObject().rectTransform(); }
  /// color × tintColor, alpha × alphaMultiplier.
  Color drawColor() const;

  /// The element's own hit test (beyond its rectangle): true keeps the hit. The point is in screen pixels.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint);
  /// Adds this graphic's triangles for one frame.
  virtual void PopulateMesh(UIMeshContext& ctx) = 0;
};

}  // namespace engine::ui
