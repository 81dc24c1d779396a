// Vaulter engine — the object model: objects, components, transforms.
//
// A GameObject has a name, a tag, a layer (0–31), an active flag, a Transform and components. Game objects live in
// the Runtime (engine/core/runtime.h); destroying an object destroys its children and components. Components get
// their callbacks in the order written above Runtime::RunFrame.
//
// Sections: Object · Component · Transform · RectTransform · GameObject · free functions (Destroy, Find...)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class Collider;
struct Collision;
class Routine;
class Runtime;

// ---- Object: anything a Ref can point at ---------------------------------------------------------------------
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectTable::Id instanceId() const { return id_; }
  /// Components report their game object's name.
  virtual const std::string& name() const = 0;

 private:
  ObjectTable::Id id_;
};

template <class T>
Ref<T>::Ref(T* obj) : id_(obj ? static_cast<const Object*>(obj)->instanceId() : ObjectTable::Id{}) {}

template <class T>
T* Ref<T>::get() const {
  Object* o = ObjectTable::Get(id_);
  // Ref<T> is only ever built from a T*, so the stored object is a T (or derived) while its slot is alive.
  return o ? static_cast<T*>(o) : nullptr;
}

// ---- Component ----------------------------------------------------------------------------------------------
/// Base of every behaviour on a game object. Override the callbacks you need; all are optional.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const override;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  /// Enabled flag. Disabling calls OnDisable; enabling on an active object calls OnEnable (and Awake/Start if due).
  bool enabled() const { return enabled_; }
  void enabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// True once Destroy has been requested (GetComponent no longer finds it; it goes at the end of the frame).
  bool destroyRequested() const { return destroying_; }
  /// The registered type name ("MainPanel"); empty for unregistered types.
  const std::string& typeName() const;

  // Siblings and relatives.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // ---- Callbacks (engine calls these; see Runtime::RunFrame for the order) ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  /// The runtime calls FixedUpdate, Update and LateUpdate only on types that declare them (ComponentHooks): a
  /// component that wants none of them costs nothing per frame.

  // ---- Routines and delayed calls (owned by this component; see routine.h) ----
  /// Starts `routine` now: it runs until its first wait before this returns. Stopped when this component is
  /// destroyed, its object deactivated, or by StopCoroutine/StopAllCoroutines.
  struct RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(struct RoutineHandle handle);
  void StopAllCoroutines();
  /// Calls `fn` after `delay` seconds of game time. `name` identifies it for CancelInvoke/IsInvoking.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  /// Calls `fn` after `delay`, then every `repeatRate` seconds of game time.
  void InvokeRepeating(const std::string& name, float delay, float repeatRate, std::function<void()> fn);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  // ---- Messages ----
  /// Accepts `method` by name from SendMessage (host answers arrive this way).
  void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);
  const std::unordered_map<std::string, std::function<void(const std::string&)>>& messageHandlers() const {
    return messages_;
  }

 private:
  friend class GameObject;
  friend class Runtime;
  friend struct ComponentHooks;
  friend void Destroy(Component*, float);
  GameObject* gameObject_ = nullptr;
  uint8_t hooks_ = 7;  // ComponentHooks::kAll until the creating code knows the type
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  std::unordered_map<std::string, std::function<void(const std::string&)>> messages_;
};

/// Which of the per-frame hooks a component type declares, read from its declarations at compile time: a type that
/// does not declare Update inherits Component's, so `&T::Update` is a `void (Component::*)()`. Components made
/// from a type (AddComponent<T>, or by name from a scene) are marked; any other component gets every hook.
struct ComponentHooks {
  enum : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAll = 7 };
  template <class T>
  static constexpr uint8_t Of() {
    using Base = void (Component::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : kFixedUpdate) |
           (std::is_same_v<decltype(&T::Update), Base> ? 0 : kUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : kLateUpdate);
  }
  template <class T>
  static T* Mark(T* c) {
    c->hooks_ = Of<T>();
    return c;
  }
  static uint8_t Get(const Component& c) { return c.hooks_; }
};

// ---- Transform ----------------------------------------------------------------------------------------------
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Local space.
  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void localPosition(Vector3 p) {
    localPosition_ = p;
    PoseChanged();
  }
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(Quaternion q) {
    localRotation_ = q;
    PoseChanged();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void localEulerAngles(Vector3 e) { localRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return localScale_; }
  void localScale(Vector3 s) {
    localScale_ = s;
    PoseChanged();
  }
  /// Changes with every write to this transform's local pose or parent, and never takes a value twice (a new
  /// transform starts with a fresh one): a cache holding it knows that nothing here moved. A RectTransform's pose
  /// also follows its layout fields, which are not tracked: poseTracked() is false for it.
  uint64_t poseVersion() const { return poseVersion_; }
  bool poseTracked() const { return poseTracked_; }
  /// Marks this transform as one a cache depends on: from now on a change of its local pose or parent moves
  /// watchedChangeClock() on. A physics world watches the chains of its colliders, so a step in which no watched
  /// transform changed needs no look at them (the clock stands still while only cars and cameras move).
  void Watch() const { watched_ = true; }
  static uint64_t watchedChangeClock() { return watchClock_; }

  // World space (computed from the parent chain).
  Vector3 position() const;
  void position(Vector3 p);
  Quaternion rotation() const;
  void rotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void eulerAngles(Vector3 e) { rotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void forward(Vector3 f) { rotation(Quaternion::LookRotation(f)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q) { position(p); rotation(q); }

  Matrix4x4 localToWorldMatrix() const { return World().matrix; }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return localToWorldMatrix().InverseMultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 d, bool worldSpace = false);
  void Rotate(Vector3 eulerDeg, bool worldSpace = false);
  void Rotate(Vector3 axis, float deg, bool worldSpace = false);
  void LookAt(Vector3 target, Vector3 up = Vector3::up());
  void LookAt(const Transform& target) { LookAt(target.position()); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  /// Finds a descendant by slash-separated path of names ("Form/Buttons/Play").
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* root() const;
  bool IsChildOf(const Transform& other) const;
  /// Path of names from the scene root, for messages ("Canvas/MainPanel/Form").
  std::string path() const;

 protected:
  void PoseChanged() {
    poseVersion_ = ++poseClock_;
    ++changeClock_;
    if (watched_) ++watchClock_;
  }

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  bool poseTracked_ = true;

 private:
  friend class GameObject;
  friend class Runtime;
  /// The world pose, kept until this transform or one above it changes (checked link by link up the chain, which
  /// costs a comparison per link instead of a matrix product).
  struct WorldCache {
    Matrix4x4 matrix;
    Quaternion rotation;
    uint64_t stamp = 0;          // a fresh value each time the pose is recomputed (0: never computed)
    uint64_t localVersion = 0;   // poseVersion_ it was computed with
    uint64_t parentStamp = 0;    // the parent's stamp it was computed with
    uint64_t checkedAt = 0;      // changeClock_ when last found current along a tracked chain (0: never)
  };
  const WorldCache& World() const;

  static inline uint64_t poseClock_ = 0;
  // Bumped by every change of a local pose or a parent anywhere: while it stands still, a world pose found current
  // stays current without a walk up its chain (the walk costs more than most of the reads that trigger it).
  static inline uint64_t changeClock_ = 1;
  // Bumped by every change of a watched transform (see Watch).
  static inline uint64_t watchClock_ = 1;
  uint64_t poseVersion_ = ++poseClock_;
  mutable bool watched_ = false;
  mutable WorldCache world_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// ---- RectTransform: a Transform laid out inside its parent's rectangle -----------------------------------------
/// UI layout as the panels expect it: anchors (fractions of the parent rectangle), a pivot (fraction of its own
/// rectangle), an anchored position (pivot offset from the anchor reference point) and a size delta (size beyond the
/// anchor span). A RectTransform whose parent is not a RectTransform (a canvas root) is sized by `sizeDelta` alone.
class RectTransform : public Transform {
 public:
  RectTransform() { poseTracked_ = false; }  // its pose follows the public layout fields below

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  /// Own rectangle in local space, relative to the pivot.
  Rect rect() const;
  /// Lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void offsetMin(Vector2 v);
  void offsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  /// Local position follows the layout: x/y from the anchors, z as stored.
  Vector3 localPosition() const override;
  void localPosition(Vector3 p) override;
  /// Four world-space corners (bottom-left, top-left, top-right, bottom-right).
  void GetWorldCorners(Vector3 out[4]) const;

 private:
  /// The parent rectangle in the parent's local space (zero-size rect at the origin for non-UI parents).
  Rect parentRect() const;
};

// ---- GameObject -----------------------------------------------------------------------------------------------
class GameObject;
void Destroy(GameObject* obj, float delay);
void Destroy(Component* comp, float delay);
void DontDestroyOnLoad(GameObject* obj);

class GameObject : public Object {
 public:
  /// Creates an object in the current Runtime's active scene. Prefer Instantiate for prefabs.
  static GameObject* Create(const std::string& name = "GameObject", bool rectTransform = false);

  const std::string& name() const override { return name_; }
  void name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void layer(int l) { layer_ = l; }

  Transform& transform() const { return *transform_; }
  RectTransform* rectTransform() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation calls Awake (first time), OnEnable, and queues Start; deactivation calls OnDisable and stops the
  /// routines of every component in the subtree whose active-in-hierarchy state changes.
  void SetActive(bool active);

  template <class T, class... Args> T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> c);
  /// Adds a component by registered type name; nullptr when no such type is registered.
  Component* AddComponentByName(const std::string& typeName);
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls the handlers registered for `method` on every component of this object, now.
  bool SendMessage(const std::string& method, const std::string& arg = {}, bool requireReceiver = false);

  /// True once Destroy has been requested (the object still exists until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }
  /// Scene this object belongs to (its root's); -1 for the persistent (survives scene loads) set.
  int sceneHandle() const;

  ~GameObject() override;

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  friend void Destroy(GameObject*, float);
  friend void Destroy(Component*, float);
  friend void DontDestroyOnLoad(GameObject*);
  GameObject(std::string name, bool rectTransform);
  void UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& enabled, std::vector<Component*>& disabled);
  void AttachComponent(Component* c);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool persistent_ = false;  // DontDestroyOnLoad
  int scene_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- Free functions ---------------------------------------------------------------------------------------------
/// Destroys the object (and its children) at the end of the frame, or after `delay` seconds of game time.
void Destroy(GameObject* obj, float delay = 0.0f);
/// Removes one component at the end of the frame, or after `delay` seconds of game time.
void Destroy(Component* comp, float delay = 0.0f);
/// Keeps a root object (re-parented to the root if needed) across scene loads.
void DontDestroyOnLoad(GameObject* obj);
namespace Objects {
/// First active object with this name, searched over every loaded scene ("Canvas/MainPanel" paths work too).
GameObject* Find(std::string_view nameOrPath);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
/// Every live game object (including inactive ones), in creation order.
std::vector<GameObject*> All();
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
}  // namespace Objects

// ---- Template definitions ---------------------------------------------------------------------------------------
template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = ComponentHooks::Mark(c.get());
  AddComponent(std::unique_ptr<Component>(std::move(c)));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
    if (!includeInactive && !g.activeInHierarchy()) return;
    for (auto* t : g.GetComponents<T>()) out.push_back(t);
    for (Transform* child : g.transform().children()) walk(child->gameObject());
  };
  walk(*this);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}

template <class T>
T* Objects::FindObjectOfType(bool includeInactive) {
  for (GameObject* g : All()) {
    if (!includeInactive && !g->activeInHierarchy()) continue;
    if (g->destroyRequested()) continue;
    if (auto* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Objects::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* g : All()) {
    if (!includeInactive && !g->activeInHierarchy()) continue;
    if (g->destroyRequested()) continue;
    for (auto* t : g->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
