// Vaulter UI — what a component implements to hear the pointer.
//
// A component that wants pointer events inherits one or more of these interfaces next to Component:
//
//   class ButtonAnime : public engine::Component, public engine::ui::PointerHandler {
//     void OnPointerEnter(ui::PointerEventData&) override { ... }
//     void OnPointerDown(ui::PointerEventData&) override { ... }
//   };
//
// How the event system picks the receivers (engine/ui/event_system.h):
// - enter and exit go to every object between the hit element and the deepest ancestor shared with the previous
//   hit element, child first;
// - down goes to the first object, from the hit element up through its parents, that has a down handler (or, when
//   none has, the first with a click handler); that object is the pointer's "press" and later gets up (and click);
// - click goes to the press only when the pointer is released over an element whose click handler is the press;
// - drag events go to the first object up the chain with a drag handler; once a drag starts on another object than
//   the press, the press gets up at once and no click follows (a list of buttons inside a scroll view);
// - scroll goes to the first object up the chain with a scroll handler.
// Every component of the receiving object that implements the interface is called, if it is enabled.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::ui {

/// One pointer (the mouse or a finger) as the handlers see it.
struct PointerEventData {
  int pointerId = -1;      // -1 the mouse (or a simulated pointer), otherwise the finger id
  Vector2 position;        // screen pixels, origin bottom-left
  Vector2 delta;           // movement since the previous event of this pointer
  Vector2 pressPosition;   // where the current press began
  Vector2 scrollDelta;     // wheel notches (y up = away from the player) for OnScroll
  Ref<GameObject> pointerEnter;    // the element under the pointer
  Ref<GameObject> pointerPress;    // the object that took the current press
  Ref<GameObject> rawPointerPress; // the element that was hit when the press began
  Ref<GameObject> pointerDrag;     // the object receiving drag events
  bool pressed = false;            // the button or finger is down
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;    // a drag starts once the pointer moves this many pixels (the event system's threshold)
  int clickCount = 0;              // 2 for a double click
  float clickTime = -1;            // unscaled time of the last click
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
/// Sent on press to the future drag receiver, so it can reset its state (a scroll view stops its inertia).
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

/// The five pointer events with empty defaults: override the ones you need.
class PointerHandler : public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                       public IPointerUpHandler, public IPointerClickHandler {
 public:
  void OnPointerEnter(PointerEventData&) override {}
  void OnPointerExit(PointerEventData&) override {}
  void OnPointerDown(PointerEventData&) override {}
  void OnPointerUp(PointerEventData&) override {}
  void OnPointerClick(PointerEventData&) override {}
};

/// A per-element hit test: any component on the hit element or one of its parents can veto a hit (a button that is
/// only clickable where its picture is opaque). Return false to let the pointer pass through to what lies below.
struct ICanvasRaycastFilter {
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint) = 0;
};

}  // namespace engine::ui
