/*
 * Forwards the Runtime's fixed step to the one PhysicsWorld it owns, and counts that world's
 * entries on request.
 */
#include "engine/physics/physics_system.h"

#include "engine/physics/physics_world.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {}
// Defined here since the header only forward-declares PhysicsWorld, and unique_ptr needs the
// complete type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFixedStep(float fixedDt) { world_->Step(fixedDt); }

PhysicsSystem& PhysicsSystem::Get() { return Runtime::Current().System<PhysicsSystem>(); }

PhysicsSystem* PhysicsSystem::Find() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->FindSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem::Stats PhysicsSystem::stats() const {
  Stats s;
  for (auto& b : world_->bodies) {
    if (!b->inWorld) continue;
    if (b->kinematic) ++s.kinematicBodies;
    else ++s.dynamicBodies;
  }
  // Colliders merged into a body's compound have no world object of their own, so they are not
  // counted.
  for (auto& c : world_->colliders) {
    if (!c->inWorld) continue;
    if (c->tag.kind == ObjectTag::Kind::Trigger) ++s.triggers;
    else ++s.staticColliders;
  }
  for (auto& w : world_->wheels)
    if (w->owner && w->ref && w->ref->isActiveAndEnabled()) ++s.wheels;
  s.steps = world_->steps;
  return s;
}

}  // namespace engine
