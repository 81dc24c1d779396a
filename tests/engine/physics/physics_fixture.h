// A fresh runtime for each physics test, helpers to build bodies and colliders in code, and a probe component
// that records the contact callbacks it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

/// Records every contact callback of its object.
class ContactProbe : public Component {
 public:
  struct Entry {
    std::string what;   // "enter", "stay", "exit", "collision"
    std::string other;  // the other collider's object
    Collision collision;
  };
  std::vector<Entry> log;
  std::function<void(ContactProbe&, Collider&)> onEnter;
  void OnTriggerEnter(Collider& o) override {
    log.push_back({"enter", o.gameObject().name(), {}});
    if (onEnter) onEnter(*this, o);
  }
  void OnTriggerStay(Collider& o) override { log.push_back({"stay", o.gameObject().name(), {}}); }
  void OnTriggerExit(Collider& o) override { log.push_back({"exit", o.gameObject().name(), {}}); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back({"collision", c.gameObject() ? c.gameObject()->name() : "", c});
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : log) n += e.what == what;
    return n;
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;

  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    Physics::ResetLayerCollisionMatrix();
    Physics::gravity = {0, -9.81f, 0};
    Physics::queriesHitTriggers = true;
    rt = std::make_unique<Runtime>();
  }
  void TearDown() override {
    rt.reset();
    Physics::ResetLayerCollisionMatrix();
    Physics::gravity = {0, -9.81f, 0};
    Physics::queriesHitTriggers = true;
  }

  /// One frame holding exactly one physics step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) rt->RunFrame(0.02);
  }
  void Seconds(double s) { Step(static_cast<int>(s / 0.02 + 0.5)); }

  static GameObject* Make(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform().SetParent(parent, false);
    g->transform().localPosition(pos);
    return g;
  }
  static BoxCollider* Box(GameObject* g, Vector3 size, bool trigger = false) {
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  /// A static slab whose top face is at y = 0.
  static GameObject* Ground(float size = 200.0f) {
    GameObject* g = Make("Ground", {0, -0.5f, 0});
    Box(g, {size, 1, size});
    return g;
  }
  static Rigidbody* Body(GameObject* g, float mass) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
  }
  static GameObject* Ball(const std::string& name, Vector3 pos, float radius = 0.5f, float mass = 1.0f) {
    GameObject* g = Make(name, pos);
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = radius;
    Body(g, mass);
    return g;
  }
};

}  // namespace engine
