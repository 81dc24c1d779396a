/*
 * Breaks a car into separately moving bodies. Explode runs once: it sets the collision rules of
 * the debris layer, frees the effect, collects the loose parts, throws each one away from the
 * car's position and last hides the parts listed for it. A thrown part keeps the rigid body and
 * colliders it has; what is missing is added, with a box fitted to its meshes.
 */
#include "game/level/explosion_controller.h"

#include <functional>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"

namespace game {

REFLECT(ExplosionController, partsToDeactive, partsToExplode, particle);

namespace {

void ForEachInTree(engine::GameObject& root, const std::function<void(engine::GameObject&)>& fn) {
  fn(root);
  for (engine::Transform* child : root.transform().children()) ForEachInTree(child->gameObject(), fn);
}

/// A box collider around every mesh of the part, in the part's own space.
void FitBox(engine::GameObject& part) {
  bool any = false;
  engine::Vector3 lo, hi;
  ForEachInTree(part, [&](engine::GameObject& g) {
    auto* r = g.GetComponent<engine::MeshRenderer>();
    if (!r) return;
    engine::Bounds b = r->bounds();
    engine::Vector3 corners[2] = {b.min(), b.max()};
    // The bits of i pick the low or high x, y and z, so i = 5 (binary 101) is high x, low y, high
    // z. All eight corners are converted because the part may be turned against the world axes,
    // where two opposite corners would not bound it.
    for (int i = 0; i < 8; ++i) {
      engine::Vector3 w{corners[i & 1].x, corners[(i >> 1) & 1].y, corners[(i >> 2) & 1].z};
      engine::Vector3 l = part.transform().InverseTransformPoint(w);
      // The first corner sets both limits; starting from a default vector could stretch the box to
      // a point outside the part.
      lo = any ? engine::Vector3::Min(lo, l) : l;
      hi = any ? engine::Vector3::Max(hi, l) : l;
      any = true;
    }
  });
  auto* box = part.AddComponent<engine::BoxCollider>();
  if (any) {
    box->center = (lo + hi) * 0.5f;
    // A flat mesh would otherwise give a box without thickness.
    box->size = engine::Vector3::Max(hi - lo, {0.05f, 0.05f, 0.05f});
  }
}

}  // namespace

void ExplosionController::Explode() {
  if (exploded_) return;
  exploded_ = true;
  const engine::Vector3 origin = transform().position();
  // Debris flies free of every car and of itself, so parts leaving the body do not get wedged in it.
  engine::Physics::IgnoreLayerCollision(kDebrisLayer, kDebrisLayer);
  engine::Physics::IgnoreLayerCollision(kDebrisLayer, gameObject().layer());

  if (engine::GameObject* effect = particle.get()) {
    effect->transform().SetParent(nullptr, true);
    effect->SetActive(true);
  }
  for (engine::GameObject* part : LooseParts()) Throw(*part, origin);
  for (auto& ref : partsToDeactive)
    if (engine::GameObject* part = ref.get()) part->SetActive(false);
}

std::vector<engine::GameObject*> ExplosionController::LooseParts() const {
  std::vector<engine::GameObject*> parts;
  // A filled list is taken as it stands, without the name, visibility or mesh tests below. If all
  // its references are dead the result is empty, and the children are not used instead.
  if (!partsToExplode.empty()) {
    for (auto& ref : partsToExplode)
      if (engine::GameObject* part = ref.get()) parts.push_back(part);
    return parts;
  }
  auto listed = [this](const engine::GameObject* g) {
    if (g == particle.get()) return true;
    for (auto& ref : partsToDeactive)
      if (ref.get() == g) return true;
    return false;
  };
  // Taken before anything is detached: the loop below changes the children.
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& g = child->gameObject();
    if (g.name() == "Body" || listed(&g) || !g.activeSelf()) continue;
    if (!g.GetComponentsInChildren<engine::MeshRenderer>(true).empty()) parts.push_back(&g);
  }
  return parts;
}

void ExplosionController::Throw(engine::GameObject& part, engine::Vector3 origin) {
  // A wheel that leaves the car is no longer put back on its wheel every frame.
  if (auto* car = GetComponentInParent<engine::CarController>())
    for (engine::CarWheel& wheel : car->wheels)
      if (engine::Transform* visual = wheel.visual.get(); visual && (visual == &part.transform() || visual->IsChildOf(part.transform())))
        wheel.visual.reset();

  part.transform().SetParent(nullptr, true);
  // Colliders may sit on children, and gates test the tag of the collider that touches them, so
  // the whole tree is changed.
  ForEachInTree(part, [](engine::GameObject& g) {
    g.layer(kDebrisLayer);
    if (g.CompareTag("PlayerCollider") || g.CompareTag("Player")) g.tag("Untagged");
  });
  auto* body = part.GetComponent<engine::Rigidbody>();
  if (!body) {
    if (part.GetComponentsInChildren<engine::Collider>(true).empty()) FitBox(part);
    body = part.AddComponent<engine::Rigidbody>();
    body->mass = kPartMass;
  }
  // A kinematic body would not react to the impulse.
  body->isKinematic = false;
  // An impulse is divided by the mass: at full strength, 100 on a 10 kg part gives 10 m/s.
  body->AddExplosionForce(kForce, origin, kRadius, kUpwardsModifier, engine::ForceMode::Impulse);
}

}  // namespace game
