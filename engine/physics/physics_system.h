// Vaulter engine — the physics system: the Runtime's hook that owns and steps the Bullet world.
//
// Each fixed step (after every FixedUpdate), OnFixedStep:
//   1 brings the world up to date: colliders and bodies added, enabled, disabled or destroyed since the last step,
//     changed shapes and settings, static and kinematic poses from their Transforms, teleported dynamic bodies;
//   2 runs the wheels (ray casts, suspension, tyres) and steps Bullet once by the fixed step;
//   3 writes the dynamic bodies' poses to their Transforms;
//   4 turns the contacts of this step into trigger enter/stay/exit and collision-enter events and calls them on the
//     components of both objects (and of their rigid bodies' objects). The events are collected before the first
//     call, and the world is not touched while they run, so callbacks may create, destroy, enable and disable
//     freely: those changes take effect at the next step (queries see added and removed colliders at once).
// Trigger and collision messages go to every component of the receiving objects, disabled ones included (so a
// component can enable itself in response). A pair whose collider was disabled or destroyed gets no exit event.
#pragma once

#include <memory>

#include "engine/core/runtime.h"

namespace engine {

struct PhysicsWorld;

class PhysicsSystem : public RuntimeSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// Physics runs before any other fixed-step system.
  int order() const override { return -100; }
  void OnFixedStep(float fixedDt) override;

  /// The current Runtime's physics, created on first use.
  static PhysicsSystem& Get();
  /// The current Runtime's physics, nullptr when it has none.
  static PhysicsSystem* Find();

  /// What the world holds, for tests and benchmarks.
  struct Stats {
    int dynamicBodies = 0;
    int kinematicBodies = 0;
    int staticColliders = 0;
    int triggers = 0;
    int wheels = 0;
    long long steps = 0;
  };
  Stats stats() const;

  PhysicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
