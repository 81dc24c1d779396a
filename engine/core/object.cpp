/*
 * Implements the life of scene objects: handles, hierarchy, poses, activation, messages,
 * destruction and lookup. Objects register in a slot table whose generation numbers tell a reused
 * slot from its former occupant. Transforms form the tree and cache world poses lazily, while
 * RectTransform derives its position and size from anchors in its parent's rect. Changes of
 * activity first update flags through a whole subtree, then run callbacks through the Runtime's
 * implementation. Destruction is only queued here, so pointers stay usable until the Runtime
 * processes its queues.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/core/reflect.h"
#include "engine/core/runtime_impl.h"

namespace engine {

// ---- ObjectTable ----------------------------------------------------------------------------------------------
std::vector<ObjectTable::Slot>& ObjectTable::slots() {
  // A function-local static is built on first use, so objects created during static initialisation
  // can already register.
  static std::vector<Slot> s(1);  // slot 0 is the null handle
  return s;
}
std::vector<uint32_t>& ObjectTable::freeList() {
  static std::vector<uint32_t> f;
  return f;
}
// Reuses the most recently freed slot before growing the table. The returned id pairs the index
// with the slot's current generation.
ObjectTable::Id ObjectTable::Add(Object* obj) {
  auto& s = slots();
  auto& f = freeList();
  uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<uint32_t>(s.size());
    s.push_back({});
    // push_back may move the storage, so the cached pointer and size must be refreshed together.
    // Reusing a slot changes neither.
    data_ = s.data();
    size_ = s.size();
  }
  s[index].object = obj;
  return {index, s[index].generation};
}
// Null, out-of-range and stale ids are ignored, so removing the same id twice cannot put its slot
// on the free list twice.
void ObjectTable::Remove(Id id) {
  auto& s = slots();
  if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
  s[id.index].object = nullptr;
  // Invalidates old handles before the slot is reused. If {5, 2} is removed, the next occupant of
  // slot 5 gets {5, 3}, and the old id no longer matches.
  s[id.index].generation++;
  freeList().push_back(id.index);
}

// ---- Object -----------------------------------------------------------------------------------------------------
Object::Object() : id_(ObjectTable::Add(this)) {}
// A base destructor runs after the derived ones, so the slot stays filled while those execute.
Object::~Object() { ObjectTable::Remove(id_); }

// ---- Component ------------------------------------------------------------------------------------------------
Component::~Component() = default;
// This and the next three accessors dereference gameObject_ unchecked, so they must not be called
// before the component is attached.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

const std::string& Component::typeName() const {
  static const std::string empty;
  // typeid on the dereferenced object yields the most derived type. Unregistered types get the
  // static empty string, which keeps the returned reference valid.
  const TypeInfo* t = TypeRegistry::Find(typeid(*this));
  return t ? t->name : empty;
}

// The flag is stored in every case, but callbacks run only for an attached component that is
// active in the hierarchy and not being destroyed. Otherwise the new value takes effect at a later
// activation.
void Component::enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  auto* rt = Runtime::CurrentOrNull();
  if (!rt) return;
  if (on) {
    if (!awoken_) rt->impl().Awaken(this);
    else rt->impl().EnableCallbacks(this);
  } else if (enabledCalled_) {
    // Cleared before the call, so an OnDisable that toggles the component again cannot trigger a
    // second OnDisable for the same enable.
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
  // Each name holds one handler per component; registering it again replaces the earlier one.
  messages_[method] = std::move(handler);
}

// ---- Transform --------------------------------------------------------------------------------------------------
Transform::~Transform() = default;

// Returns the cached world pose, rebuilding it only when needed. If nothing has changed since the
// last check, the clock comparison ends the call at once. Otherwise the parent is brought up to
// date first, and this pose is rebuilt if its own version or the parent's stamp differs. A rebuild
// takes a fresh stamp, which in turn makes the children rebuild when they are next asked.
const Transform::WorldCache& Transform::World() const {
  WorldCache& w = world_;
  if (w.checkedAt == changeClock_) return w;
  const WorldCache* up = parent_ ? &parent_->World() : nullptr;
  uint64_t parentStamp = up ? up->stamp : 0;
  // The clock shortcut is valid only if this transform and all its ancestors report their changes.
  // One untracked ancestor forces a recheck of everything below it.
  const bool tracked = poseTracked_ && (!up || up->checkedAt == changeClock_);
  if (w.stamp == 0 || !poseTracked_ || w.localVersion != poseVersion_ || w.parentStamp != parentStamp) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition(), localRotation_, localScale_);
    // The parent stands on the left, so a point goes through the local transform first. Rotation
    // is kept separately because it cannot be read back reliably from a matrix with uneven scale.
    w.matrix = up ? up->matrix * local : local;
    w.rotation = up ? up->rotation * localRotation_ : localRotation_;
    w.localVersion = poseVersion_;
    w.parentStamp = parentStamp;
    w.stamp = ++poseClock_;
  }
  w.checkedAt = tracked ? changeClock_ : 0;
  return w;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->World().matrix.MultiplyPoint3x4(localPosition()) : localPosition();
}
void Transform::position(Vector3 p) {
  localPosition(parent_ ? parent_->World().matrix.InverseMultiplyPoint3x4(p) : p);
}
Quaternion Transform::rotation() const { return parent_ ? parent_->World().rotation * localRotation_ : localRotation_; }
void Transform::rotation(Quaternion q) {
  // Removes the parent's rotation from the left: with a parent yaw of 90 and a wanted world yaw of
  // 120, the local yaw becomes 30. Normalising stops rounding errors from building up.
  localRotation(parent_ ? (parent_->World().rotation.inverse() * q).normalized() : q.normalized());
}
// Multiplies the scales up the chain axis by axis and ignores rotation, so it is only approximate
// when a rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::Translate(Vector3 d, bool worldSpace) {
  position(position() + (worldSpace ? d : TransformDirection(d)));
}
void Transform::Rotate(Vector3 e, bool worldSpace) {
  Quaternion q = Quaternion::Euler(e);
  // Multiplying on the left turns about the world axes; multiplying on the right, as below, turns
  // about the object's own axes.
  if (worldSpace) rotation(q * rotation());
  else localRotation((localRotation_ * q).normalized());
}
void Transform::Rotate(Vector3 axis, float deg, bool worldSpace) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  if (worldSpace) rotation(q * rotation());
  else localRotation((localRotation_ * q).normalized());
}
void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation is left as it is.
  if (d.sqrMagnitude() > 1e-12f) rotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Starts at the new parent, so it also catches parent == this. A cycle would make the upward
  // walks in root(), path() and World() endless.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // never parent under our own subtree
  // The world pose must be read before parent_ changes, because these getters compute through the
  // current parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  PoseChanged();
  if (parent_) parent_->children_.push_back(this);
  GameObject& g = gameObject();
  // A detached object joins the active scene unless it is persistent; an attached one takes its
  // parent's scene and loses its own persistence. Descendants need no update, as sceneHandle()
  // asks the root.
  if (!parent_ && !g.persistent_) {
    if (auto* rt = Runtime::CurrentOrNull()) g.scene_ = rt->impl().activeScene.handle;
  } else if (parent_) {
    g.persistent_ = false;
    g.scene_ = parent_->gameObject().scene_;
  }
  if (worldPositionStays) {
    position(wp);
    rotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 becomes 3.
    // An axis with parent scale 0 keeps the world value to avoid dividing by zero.
    localScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
  }
  // Re-evaluate activity for the moved subtree.
  bool parentActive = parent_ ? parent_->gameObject().activeInHierarchy() : true;
  std::vector<Component*> en, dis;
  g.UpdateActiveInHierarchy(parentActive, en, dis);
  if (auto* rt = Runtime::CurrentOrNull()) {
    for (Component* c : dis) rt->impl().DisableCallbacks(c);
    for (Component* c : en) rt->impl().Awaken(c);
  }
}

// Matches one path part per level among direct children, inactive ones included. The first child
// with the name wins and there is no backtracking: with two children named "Arm", "Arm/Hand"
// searches only the first. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // Clamped after removal, so index refers to the list without this child: moving A to 2 in [A, B,
  // C] gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}
// Relies on the clamp in SetSiblingIndex to turn the huge index into the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}
// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}
std::string Transform::path() const {
  std::string p = gameObject().name();
  for (Transform* t = parent_; t; t = t->parent_) p = t->gameObject().name() + "/" + p;
  return p;
}

// ---- RectTransform ----------------------------------------------------------------------------------------------
Rect RectTransform::parentRect() const {
  // Under a plain Transform the parent rect is empty, so anchors contribute nothing and sizeDelta
  // is the whole size.
  if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
  return {};
}

// The result is in local space with the pivot at the origin. With a parent width of 200, anchors
// at 0.25 and 0.75 span 100; a sizeDelta of 20 makes the width 120, and a pivot of 0.5 puts x at
// -60.
Rect RectTransform::rect() const {
  Rect pr = parentRect();
  Vector2 span{pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)};
  Vector2 size = span + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector3 RectTransform::localPosition() const {
  Rect pr = parentRect();
  Vector2 amin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  Vector2 amax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  // The reference point lies between the two anchors at the pivot's fraction, in the parent's
  // space. anchoredPosition is measured from there.
  Vector2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
  return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localPosition_.z};
}

// Inverse of the getter, so both must compute the same reference point. x and y end up in
// anchoredPosition; only z is stored in localPosition_.
void RectTransform::localPosition(Vector3 p) {
  Rect pr = parentRect();
  Vector2 amin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  Vector2 amax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  Vector2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
  anchoredPosition = {p.x - ref.x, p.y - ref.y};
  localPosition_.z = p.z;
  PoseChanged();
}

// Distance from the lower anchor to the rect's lower-left corner. The anchor span cancels out, so
// the parent's size is not needed.
Vector2 RectTransform::offsetMin() const {
  return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y});
}
// Moves the lower-left corner and leaves the opposite one in place. With a pivot of 0.5, an offset
// of 10 shrinks sizeDelta by 10 and shifts anchoredPosition by 5, so offsetMax() is unchanged.
void RectTransform::offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += Vector2::Scale(offset, Vector2{1 - pivot.x, 1 - pivot.y});
}
void RectTransform::offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += Vector2::Scale(offset, pivot);
}
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  Rect pr = parentRect();
  // Subtracts the anchor span that rect() adds back: for a size of 150 across a fully stretched
  // parent of 200, sizeDelta.x is -50.
  if (horizontal) sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
  else sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}
// Corners run lower-left, upper-left, upper-right, lower-right, with y pointing up.
void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  Matrix4x4 m = localToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
  out[1] = m.MultiplyPoint3x4({r.x, r.y + r.height, 0});
  out[2] = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
  out[3] = m.MultiplyPoint3x4({r.x + r.width, r.y, 0});
}

// ---- GameObject -------------------------------------------------------------------------------------------------
GameObject::GameObject(std::string name, bool rect) : name_(std::move(name)) {
  std::unique_ptr<Transform> t;
  if (rect) t = std::make_unique<RectTransform>();
  else t = std::make_unique<Transform>();
  // components_ owns the transform and transform_ only points to it, so the pointer is taken
  // before the move. The flags set below mark it as already awoken and started.
  transform_ = t.get();
  t->gameObject_ = this;
  t->awoken_ = true;
  t->started_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, bool rectTransform) {
  return Runtime::Current().impl().NewObject(name, rectTransform);
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

int GameObject::sceneHandle() const {
  const GameObject* g = this;
  while (g->transform_->parent()) g = &g->transform_->parent()->gameObject();
  // Persistence and scene are read from the root, so a child's own values do not matter. -1 stands
  // for a persistent hierarchy.
  return g->persistent_ ? -1 : g->scene_;
}

// Only updates flags and collects components; callers run the callbacks afterwards. Callbacks thus
// see a fully updated subtree and cannot disturb this walk.
void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& enabled,
                                         std::vector<Component*>& disabled) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    for (auto& c : components_) {
      if (c.get() == transform_) continue;
      (now ? enabled : disabled).push_back(c.get());
    }
  }
  for (Transform* child : transform_->children()) child->gameObject().UpdateActiveInHierarchy(now, enabled, disabled);
}

// Under an inactive parent only activeSelf_ changes, and no callbacks run until the parent becomes
// active. Without a Runtime the flags still change.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = transform_->parent() ? transform_->parent()->gameObject().activeInHierarchy() : true;
  std::vector<Component*> en, dis;
  UpdateActiveInHierarchy(parentActive, en, dis);
  auto* rt = Runtime::CurrentOrNull();
  if (!rt) return;
  for (Component* c : dis) rt->impl().DisableCallbacks(c);
  for (Component* c : en) rt->impl().Awaken(c);
}

void GameObject::AttachComponent(Component* c) {
  // Must be set before Awaken, since the component's accessors go through it.
  c->gameObject_ = this;
  if (auto* rt = Runtime::CurrentOrNull()) {
    rt->impl().Register(c);
    if (activeInHierarchy_ && rt->impl().lifecycleSuspended == 0) rt->impl().Awaken(c);
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  components_.push_back(std::move(c));
  AttachComponent(raw);
  return raw;
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
  const TypeInfo* t = TypeRegistry::Find(typeName);
  // Unknown names and types registered without a factory give null.
  if (!t || !t->create) return nullptr;
  return AddComponent(t->create());
}

// Disabled components and inactive objects receive messages too, as neither state is checked.
// Returns whether at least one handler ran.
bool GameObject::SendMessage(const std::string& method, const std::string& arg, bool requireReceiver) {
  bool any = false;
  // Handlers may add components: iterate over a snapshot.
  std::vector<Ref<Component>> snapshot;
  for (auto& c : components_) snapshot.emplace_back(c.get());
  for (auto& r : snapshot) {
    Component* c = r.get();
    if (!c) continue;
    auto it = c->messages_.find(method);
    if (it == c->messages_.end()) continue;
    any = true;
    auto handler = it->second;  // the handler may unregister itself
    handler(arg);
  }
  if (!any && requireReceiver) std::fprintf(stderr, "SendMessage %s has no receiver on %s\n", method.c_str(), name_.c_str());
  return any;
}

// ---- Free functions ---------------------------------------------------------------------------------------------
void Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  auto& impl = Runtime::Current().impl();
  if (delay > 0) {
    // Stores a due time: at time 12, a delay of 3 gives 15. The object is not marked yet, so
    // lookups still find it until then.
    impl.delayedDestroys.push_back({Ref<GameObject>(obj), {}, impl.time + delay});
    return;
  }
  // The flag keeps an object from being queued twice.
  if (obj->destroyRequested_) return;
  obj->destroyRequested_ = true;
  impl.pendingDestroy.emplace_back(obj);
}

void Destroy(Component* comp, float delay) {
  if (!comp) return;
  // A GameObject cannot exist without its Transform, so destroying the Transform destroys the
  // whole object.
  if (comp == &comp->gameObject().transform()) {
    Destroy(&comp->gameObject(), delay);
    return;
  }
  auto& impl = Runtime::Current().impl();
  if (delay > 0) {
    impl.delayedDestroys.push_back({{}, Ref<Component>(comp), impl.time + delay});
    return;
  }
  if (comp->destroying_) return;
  // From here on, enabled() no longer triggers callbacks for this component.
  comp->destroying_ = true;
  impl.pendingComponentDestroy.emplace_back(comp);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // The mark goes on the root, where sceneHandle() looks, so passing a child preserves its entire
  // hierarchy.
  GameObject* root = &obj->transform().root()->gameObject();
  root->persistent_ = true;
  root->scene_ = -1;
}

namespace Objects {
// Includes inactive objects and those waiting for destruction. The list is a snapshot of
// non-owning pointers.
std::vector<GameObject*> All() {
  std::vector<GameObject*> out;
  auto* rt = Runtime::CurrentOrNull();
  if (!rt) return out;
  out.reserve(rt->impl().objects.size());
  for (auto& g : rt->impl().objects)
    if (g) out.push_back(g.get());
  return out;
}

GameObject* Find(std::string_view nameOrPath) {
  auto* rt = Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    // Several roots may share the name; each is tried in turn until one leads to an active match.
    // A name without a slash is instead compared with objects at any depth.
    for (auto& g : rt->impl().objects) {
      if (!g || g->transform().parent() || g->name() != rootName || g->destroyRequested()) continue;
      if (Transform* t = g->transform().Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
        return &t->gameObject();
    }
    return nullptr;
  }
  for (auto& g : rt->impl().objects)
    if (g && g->activeInHierarchy() && !g->destroyRequested() && g->name() == nameOrPath) return g.get();
  return nullptr;
}

GameObject* FindWithTag(std::string_view tag) {
  auto* rt = Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  for (auto& g : rt->impl().objects)
    if (g && g->activeInHierarchy() && !g->destroyRequested() && g->tag() == tag) return g.get();
  return nullptr;
}

// Like FindWithTag, skips inactive objects and those marked for destruction, but gathers every
// match.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  auto* rt = Runtime::CurrentOrNull();
  if (!rt) return out;
  for (auto& g : rt->impl().objects)
    if (g && g->activeInHierarchy() && !g->destroyRequested() && g->tag() == tag) out.push_back(g.get());
  return out;
}
}  // namespace Objects

}  // namespace engine
