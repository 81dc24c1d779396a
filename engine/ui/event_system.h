// Vaulter UI — the event system: turns the pointer into enter, exit, down, up, click, drag and scroll events on UI
// elements (see engine/ui/pointer_events.h for who receives what).
//
// Each frame (frame step 4, RuntimeSystem::OnInput) it lays the UI out, reads the mouse (moves and button edges)
// and the touches from Input, and sends the events to the top-most element under each pointer. Tests and scripted
// runs drive it directly, through the real hit test:
//
//   ui::SimulateClick(*playButton);           // pointer down and up at the element's centre; false if blocked
//   ui::PointerDown({640, 360}); ui::PointerMove({900, 360}); ui::PointerUp({900, 360});
//   ui::Scroll({640, 360}, {0, -1});          // one wheel notch towards the player
//
// The wheel comes from Input::mouseScrollDelta(); ui::QueueScroll adds more (tests).
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class EventSystem : public RuntimeSystem {
 public:
  /// Pixels the pointer must move with the button down before a drag starts.
  float pixelDragThreshold = 10;
  /// Seconds between two clicks that make a double click.
  float doubleClickTime = 0.3f;

  int order() const override { return 0; }
  void OnInput() override;

  // ---- Driving the pointer directly (screen pixels; pointerId -1 is the mouse) ----
  void PointerMove(Vector2 screenPos, int pointerId = -1);
  void PointerDown(Vector2 screenPos, int pointerId = -1);
  void PointerUp(Vector2 screenPos, int pointerId = -1);
  void Scroll(Vector2 screenPos, Vector2 delta);
  /// A finger leaving the screen also leaves every element it was over.
  void EndTouch(Vector2 screenPos, int fingerId);

  /// The element that would take the pointer at this point (lays the UI out first), or null.
  GameObject* RaycastTop(Vector2 screenPos);
  /// True when the pointer is over an element that takes it (so game controls should ignore it).
  bool IsPointerOverUI(int pointerId = -1) const;
  /// The state of a pointer, or null when it has never been seen.
  const PointerEventData* pointer(int pointerId) const;
  /// The latest layout (rebuilt by every pointer call, and once in a frame where a pointer looks at the UI).
  const UITree& tree() const { return tree_; }

  /// Wheel movement from the window backend, delivered at the mouse position on the next frame.
  void QueueScroll(Vector2 delta) { queuedScroll_ += delta; }

 private:
  struct PointerState {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;  // objects that got enter and not yet exit
  };
  PointerState& State(int pointerId);
  void Rebuild();
  GameObject* Hit(Vector2 p);
  void Move(PointerState& s, Vector2 p, GameObject* hit);
  void Press(PointerState& s, Vector2 p, GameObject* hit);
  void Release(PointerState& s, Vector2 p, GameObject* hit);
  void EnterExit(PointerState& s, GameObject* newEnter);

  UITree tree_;
  bool treeFresh_ = false;  // tree_ was laid out this frame
  std::unordered_map<int, PointerState> pointers_;
  Vector2 lastMouse_{-1e9f, -1e9f};
  bool mouseSeen_ = false;
  Vector2 queuedScroll_;
  Ref<GameObject> lastClicked_;
};

/// The current Runtime's event system (created on first use).
EventSystem& Events();

// ---- Test and script helpers on the current Runtime's event system -----------------------------------------------
/// Moves the pointer to the centre of the element's rectangle and presses and releases it there, through the real
/// hit test. Returns true when the element (or something inside it) was the one under the pointer; false when it is
/// covered, blocked by a CanvasGroup, clipped away, inactive or outside any canvas.
bool SimulateClick(GameObject& target);
void PointerDown(Vector2 screenPos);
void PointerUp(Vector2 screenPos);
void PointerMove(Vector2 screenPos);
void Scroll(Vector2 screenPos, Vector2 delta);
/// For the window backend: wheel notches (y > 0 away from the player).
void QueueScroll(Vector2 delta);

// ---- Sending events by hand (what the event system does; for composite widgets) ------------------------------------
/// Calls `fn` on every enabled component of `obj` that implements Handler; returns whether any did.
template <class Handler, class Fn>
bool Execute(GameObject& obj, Fn&& fn) {
  bool any = false;
  // A snapshot: a handler may add components.
  std::vector<Component*> comps;
  for (auto& c : obj.components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c)) {
      fn(*h);
      any = true;
    }
  }
  return any;
}
/// The first object from `obj` up through its parents with an enabled Handler, or null.
template <class Handler>
GameObject* FindHandler(GameObject* obj) {
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject().components())
      if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace engine::ui
