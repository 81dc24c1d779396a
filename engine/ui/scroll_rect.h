// Vaulter UI — ScrollRect: scrolls its content inside a viewport by dragging and with the mouse wheel.
//
//   { "type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "vertical": true,
//     "horizontal": false, "movementType": "Elastic" }
// The viewport (this object's rectangle when empty) should carry a RectMask2D so items outside it are cut off and
// cannot be clicked. verticalNormalizedPosition is 1 with the content's top at the viewport's top and 0 with its
// bottom at the viewport's bottom. A drag that starts on a button inside the content scrolls and cancels the
// button's press. Movement after release (inertia) and the elastic spring-back run on real time.
#pragma once

#include "engine/ui/enum_codec.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  /// Canvas units per wheel notch.
  float scrollSensitivity = 30;
  UIEvent<Vector2> onValueChanged;

  float verticalNormalizedPosition() const;
  void verticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const;
  void horizontalNormalizedPosition(float v);
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  /// The content's bounds and the viewport's, both in the content's parent space.
  Rect contentBounds() const;
  Rect viewBounds() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* viewRect() const;
  /// How far the content lies outside the allowed range (0 inside), in content-parent units.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  bool ScreenToContentParent(Vector2 screen, Vector2* out) const;

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 velocity_;
  Vector2 prevPosition_;
  Vector2 lastEmitted_{-1, -1};
};

}  // namespace engine::ui

namespace engine {
VLT_UI_ENUM_NAMES(ui::MovementType, {"Unrestricted", ui::MovementType::Unrestricted},
                  {"Elastic", ui::MovementType::Elastic}, {"Clamped", ui::MovementType::Clamped});
}  // namespace engine
