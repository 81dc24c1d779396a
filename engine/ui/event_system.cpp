#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/time.h"

namespace engine::ui {

namespace {
bool IsSelfOrChild(const GameObject* obj, const GameObject& root) {
  for (const Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

/// The deepest object that is `a` or one of its parents and also `b` or one of its parents.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = &a->transform(); t; t = t->parent())
    if (IsSelfOrChild(b, t->gameObject())) return &t->gameObject();
  return nullptr;
}
}  // namespace

EventSystem& Events() { return Runtime::Current().System<EventSystem>(); }

EventSystem::PointerState& EventSystem::State(int pointerId) {
  auto [it, added] = pointers_.try_emplace(pointerId);
  if (added) it->second.data.pointerId = pointerId;
  return it->second;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Rebuild() {
  tree_.Build();
  treeFresh_ = true;
}

GameObject* EventSystem::Hit(Vector2 p) {
  if (!treeFresh_) {
    tree_.Collect();  // OnInput laid the UI out already
    treeFresh_ = true;
  }
  int i = tree_.Raycast(p);
  return i >= 0 ? tree_.nodes()[static_cast<size_t>(i)].object : nullptr;
}

// ---- The frame --------------------------------------------------------------------------------------------------
void EventSystem::OnInput() {
  // Laid out every frame (game code reads element positions); the nodes are collected at the first look this
  // frame, so a frame without a pointer (a headless run) never walks the UI.
  UITree::Layout();
  treeFresh_ = false;

  // Mouse: only changes count, so a test or script driving the pointer directly is never overridden by a mouse
  // that merely sits still.
  Vector2 mp = Input::mousePosition();
  if (!mouseSeen_) {
    lastMouse_ = mp;
    mouseSeen_ = true;
  } else if (mp != lastMouse_) {
    lastMouse_ = mp;
    PointerState& s = State(-1);
    Move(s, mp, Hit(mp));
  }
  if (Input::GetMouseButtonDown(0)) {
    PointerState& s = State(-1);
    GameObject* hit = Hit(mp);
    Move(s, mp, hit);
    Press(s, mp, hit);
  }
  if (Input::GetMouseButtonUp(0)) {
    PointerState& s = State(-1);
    GameObject* hit = Hit(mp);
    Move(s, mp, hit);
    Release(s, mp, hit);
  }

  // Touches: each finger is its own pointer; lifting it also leaves what it was over.
  for (const Touch& t : Input::touches()) {
    PointerState& s = State(t.fingerId);
    GameObject* hit = Hit(t.position);
    switch (t.phase) {
      case Touch::Phase::Began:
        Move(s, t.position, hit);
        Press(s, t.position, hit);
        break;
      case Touch::Phase::Moved:
      case Touch::Phase::Stationary:
        Move(s, t.position, hit);
        break;
      case Touch::Phase::Ended:
      case Touch::Phase::Canceled:
        Move(s, t.position, hit);
        Release(s, t.position, hit);
        EnterExit(s, nullptr);
        break;
    }
  }

  // The UI may have moved under a resting pointer (a panel opened): refresh what it is over.
  if (auto it = pointers_.find(-1); it != pointers_.end()) {
    PointerState& s = it->second;
    Vector2 p = s.data.position;
    GameObject* hit = Hit(p);
    Vector2 keep = s.data.delta;
    Move(s, p, hit);
    s.data.delta = keep;
  }

  queuedScroll_ += Input::mouseScrollDelta();
  if (queuedScroll_ != Vector2{}) {
    Vector2 d = queuedScroll_;
    queuedScroll_ = {};
    auto it = pointers_.find(-1);
    Scroll(it != pointers_.end() ? it->second.data.position : mp, d);
  }
}

// ---- Pointer steps -----------------------------------------------------------------------------------------------
void EventSystem::EnterExit(PointerState& s, GameObject* newEnter) {
  GameObject* old = s.data.pointerEnter.get();
  if (!newEnter || !old) {
    // Leaving everything (or the old element is gone): exit whatever is still hovered, deepest first.
    std::vector<Ref<GameObject>> hovered = s.hovered;
    s.hovered.clear();
    s.data.pointerEnter = nullptr;
    std::vector<GameObject*> order;
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent())
      if (std::find(hovered.begin(), hovered.end(), Ref<GameObject>(&t->gameObject())) != hovered.end())
        order.push_back(&t->gameObject());
    for (auto& h : hovered)
      if (GameObject* g = h.get(); g && std::find(order.begin(), order.end(), g) == order.end()) order.push_back(g);
    // Destroys wait for the end of the frame, so every object listed is still alive here.
    for (GameObject* g : order) {
      Execute<IPointerExitHandler>(*g, [&](IPointerExitHandler& x) { x.OnPointerExit(s.data); });
    }
    if (!newEnter) return;
    old = nullptr;
  }
  if (old == newEnter) return;
  GameObject* common = CommonRoot(old, newEnter);
  if (old) {
    for (Transform* t = &old->transform(); t && &t->gameObject() != common; t = t->parent()) {
      GameObject& g = t->gameObject();
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(s.data); });
      Ref<GameObject> r(&g);
      std::erase_if(s.hovered, [&](const Ref<GameObject>& h) { return !h || h == r; });
    }
  }
  s.data.pointerEnter = newEnter;
  for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent()) {
    GameObject& g = t->gameObject();
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(s.data); });
    s.hovered.push_back(Ref<GameObject>(&g));
  }
}

void EventSystem::Move(PointerState& s, Vector2 p, GameObject* hit) {
  s.data.delta = p - s.data.position;
  s.data.position = p;
  EnterExit(s, hit);

  if (!s.data.pressed) return;
  GameObject* drag = s.data.pointerDrag.get();
  if (!drag) return;
  if (!s.data.dragging) {
    Vector2 moved = p - s.data.pressPosition;
    bool start = !s.data.useDragThreshold || moved.sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold;
    if (!start || (s.data.useDragThreshold && moved == Vector2{})) return;
    Execute<IBeginDragHandler>(*drag, [&](IBeginDragHandler& x) { x.OnBeginDrag(s.data); });
    s.data.dragging = true;
  }
  // A drag taken by another object (the scroll view around a button) cancels the press: no click will follow.
  if (GameObject* press = s.data.pointerPress.get(); press && press != drag) {
    Execute<IPointerUpHandler>(*press, [&](IPointerUpHandler& x) { x.OnPointerUp(s.data); });
    s.data.eligibleForClick = false;
    s.data.pointerPress = nullptr;
    s.data.rawPointerPress = nullptr;
  }
  if (s.data.delta != Vector2{}) Execute<IDragHandler>(*drag, [&](IDragHandler& x) { x.OnDrag(s.data); });
}

void EventSystem::Press(PointerState& s, Vector2 p, GameObject* hit) {
  if (s.data.pressed) Release(s, p, hit);  // a missed release (focus lost): finish the old press first
  s.data.pressed = true;
  s.data.eligibleForClick = true;
  s.data.dragging = false;
  s.data.useDragThreshold = true;
  s.data.delta = {};
  s.data.pressPosition = p;

  GameObject* target = FindHandler<IPointerDownHandler>(hit);
  if (target) Execute<IPointerDownHandler>(*target, [&](IPointerDownHandler& x) { x.OnPointerDown(s.data); });
  else target = FindHandler<IPointerClickHandler>(hit);

  float now = Time::unscaledTime();
  if (target && s.data.clickTime >= 0 && now - s.data.clickTime < doubleClickTime &&
      lastClicked_.get() == target)
    ++s.data.clickCount;
  else
    s.data.clickCount = 1;
  s.data.pointerPress = target;
  s.data.rawPointerPress = hit;

  GameObject* drag = FindHandler<IDragHandler>(hit);
  s.data.pointerDrag = drag;
  if (drag)
    Execute<IInitializePotentialDragHandler>(*drag,
                                             [&](IInitializePotentialDragHandler& x) { x.OnInitializePotentialDrag(s.data); });
}

void EventSystem::Release(PointerState& s, Vector2 /*p*/, GameObject* hit) {
  if (!s.data.pressed) return;
  GameObject* press = s.data.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(*press, [&](IPointerUpHandler& x) { x.OnPointerUp(s.data); });
  GameObject* clickHandler = FindHandler<IPointerClickHandler>(hit);
  if (press && press == clickHandler && s.data.eligibleForClick) {
    Execute<IPointerClickHandler>(*press, [&](IPointerClickHandler& x) { x.OnPointerClick(s.data); });
    s.data.clickTime = Time::unscaledTime();
    lastClicked_ = press;
  }
  if (GameObject* drag = s.data.pointerDrag.get(); drag && s.data.dragging)
    Execute<IEndDragHandler>(*drag, [&](IEndDragHandler& x) { x.OnEndDrag(s.data); });
  s.data.pressed = false;
  s.data.dragging = false;
  s.data.eligibleForClick = false;
  s.data.pointerPress = nullptr;
  s.data.rawPointerPress = nullptr;
  s.data.pointerDrag = nullptr;
}

// ---- Direct driving ----------------------------------------------------------------------------------------------
void EventSystem::PointerMove(Vector2 p, int id) {
  Rebuild();
  Move(State(id), p, Hit(p));
}

void EventSystem::PointerDown(Vector2 p, int id) {
  Rebuild();
  PointerState& s = State(id);
  GameObject* hit = Hit(p);
  Move(s, p, hit);
  Press(s, p, hit);
}

void EventSystem::PointerUp(Vector2 p, int id) {
  Rebuild();
  PointerState& s = State(id);
  GameObject* hit = Hit(p);
  Move(s, p, hit);
  Release(s, p, hit);
}

void EventSystem::EndTouch(Vector2 p, int id) {
  PointerUp(p, id);
  EnterExit(State(id), nullptr);
}

void EventSystem::Scroll(Vector2 p, Vector2 delta) {
  Rebuild();
  GameObject* target = FindHandler<IScrollHandler>(Hit(p));
  if (!target) return;
  PointerState& s = State(-1);
  s.data.scrollDelta = delta;
  Execute<IScrollHandler>(*target, [&](IScrollHandler& x) { x.OnScroll(s.data); });
  s.data.scrollDelta = {};
}

GameObject* EventSystem::RaycastTop(Vector2 p) {
  Rebuild();
  return Hit(p);
}

bool EventSystem::IsPointerOverUI(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.data.pointerEnter.get() != nullptr;
}

// ---- Helpers -----------------------------------------------------------------------------------------------------
bool SimulateClick(GameObject& target) {
  RectTransform* rt = target.rectTransform();
  if (!rt || !target.activeInHierarchy()) return false;
  Vector2 centre = LocalToScreen(*rt).Apply(rt->rect().center());
  EventSystem& es = Events();
  GameObject* hit = es.RaycastTop(centre);
  bool reached = IsSelfOrChild(hit, target);
  // A real click either way: whatever covers the element takes it, as it would from a player.
  es.PointerMove(centre);
  es.PointerDown(centre);
  es.PointerUp(centre);
  return reached;
}

void PointerDown(Vector2 p) { Events().PointerDown(p); }
void PointerUp(Vector2 p) { Events().PointerUp(p); }
void PointerMove(Vector2 p) { Events().PointerMove(p); }
void Scroll(Vector2 p, Vector2 delta) { Events().Scroll(p, delta); }
void QueueScroll(Vector2 delta) { Events().QueueScroll(delta); }

}  // namespace engine::ui
