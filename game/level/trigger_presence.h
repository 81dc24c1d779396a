// Vaulter — which cars are inside a trigger, so that a car counts once however many colliders it has.
//
// The shipped cars tag only their body "PlayerCollider", but a car may bring more tagged colliders (a car placed in a
// level, a hand-made one), and each reports its own OnTriggerEnter, often a step apart. A ramp that toggles its camera
// or a lap line that counts laps must see one car arriving, not two. Triggers keep a TriggerPresence, count colliders
// in on enter and out on exit, and act only when the first collider of a car (its rigid body) comes in.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

class TriggerPresence {
 public:
  /// Counts `other` in; true when no other collider of the same car (rigid body) is inside yet.
  bool Enter(const engine::Collider& other) {
    const engine::ObjectTable::Id key = KeyOf(other);
    for (auto& [id, count] : inside_)
      if (id == key) return ++count == 1;
    inside_.emplace_back(key, 1);
    return true;
  }
  /// Counts `other` out.
  void Exit(const engine::Collider& other) {
    const engine::ObjectTable::Id key = KeyOf(other);
    for (size_t i = 0; i < inside_.size(); ++i)
      if (inside_[i].first == key) {
        if (--inside_[i].second <= 0) inside_.erase(inside_.begin() + static_cast<long>(i));
        return;
      }
  }
  /// Forgets everything: a trigger that is switched off gets no exit reports, so it starts afresh when it returns.
  void Clear() { inside_.clear(); }
  bool empty() const { return inside_.empty(); }

 private:
  static engine::ObjectTable::Id KeyOf(const engine::Collider& c) {
    if (const engine::Rigidbody* rb = c.attachedRigidbody()) return rb->instanceId();
    return c.instanceId();
  }
  std::vector<std::pair<engine::ObjectTable::Id, int>> inside_;
};

}  // namespace game
