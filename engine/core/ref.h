// Vaulter engine — handles that know when their target is gone.
//
// Every engine object (game object or component) owns a slot in one process-wide table. A `Ref<T>` stores the slot
// index and the slot's generation at the time it was taken; destroying the object bumps the generation, so every
// Ref to it reads empty from then on, in O(1). Anything kept across a frame (a routine's owner, a tween's target, a
// host callback's panel) is a Ref, never a raw pointer.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

/// The slot table behind Ref. Index 0 is never used, so a default Ref is null.
class ObjectTable {
 public:
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Id&) const = default;
  };
  static Id Add(Object* obj);
  static void Remove(Id id);
  /// The live object behind `id`, or nullptr once it has been destroyed.
  static Object* Get(Id id) {
    if (id.index == 0 || id.index >= size_) return nullptr;
    const Slot& slot = data_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<uint32_t>& freeList();
  // Where the table stands, for Get to read inline (every Ref is read through it, many times a step). Set by Add
  // whenever the table grows; constant-initialised, so it reads as empty before any object exists.
  static inline const Slot* data_ = nullptr;
  static inline size_t size_ = 0;
};

/// Non-owning handle to an engine object of type T (a GameObject or a Component type).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj);  // defined in object.h, where Object is complete
  Ref(T& obj) : Ref(&obj) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  /// The object, or nullptr when it was destroyed (or never set).
  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  ObjectTable::Id id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  ObjectTable::Id id_{};
};

}  // namespace engine
