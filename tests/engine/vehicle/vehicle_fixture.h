// A fresh runtime per vehicle test, flat ground, and the five player cars from their prefabs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/vehicle_settings.h"

namespace engine {

class VehicleFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;

  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    Physics::ResetLayerCollisionMatrix();
    Physics::gravity = {0, -9.81f, 0};
    VehicleSettings::Reset();
    Input::Reset();
    rt = std::make_unique<Runtime>();
  }
  void TearDown() override {
    rt.reset();
    VehicleSettings::Reset();
    Input::Reset();
  }
  void Fresh() {
    rt.reset();
    rt = std::make_unique<Runtime>();
  }

  /// One frame holding exactly one physics step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) rt->RunFrame(0.02);
  }
  void Seconds(double s) { Step(static_cast<int>(s / 0.02 + 0.5)); }

  /// A flat slab whose top is at y = 0.
  static GameObject* Ground(float size = 3000.0f) {
    GameObject* g = GameObject::Create("Ground");
    g->transform().position({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {size, 1, size};
    return g;
  }
  /// A car prefab ("Car1" … "Car5") at `at`, driven through SetInputs.
  static CarController* Car(const std::string& name, Vector3 at = {0, 1, 0}, bool external = true) {
    auto prefab = Resources::Load("Cars/" + name);
    if (!prefab) return nullptr;
    GameObject* g = Instantiate(*prefab, at, Quaternion::identity());
    auto* c = g ? g->GetComponent<CarController>() : nullptr;
    if (c) {
      c->canControl = true;
      c->externalInput = external;
    }
    return c;
  }
  /// Full throttle until `kmh` (false when not reached within `limit` seconds); `seconds` gets the time taken.
  bool AccelerateTo(CarController* c, float kmh, float limit, float* seconds = nullptr) {
    c->SetInputs(1, 0, 0, 0);
    float t = 0;
    while (c->speed() < kmh) {
      if (t > limit) return false;
      Step();
      t += 0.02f;
    }
    if (seconds) *seconds = t;
    return true;
  }
  /// Full brake until stopped; returns the distance.
  float BrakeToStop(CarController* c) {
    Vector3 p0 = c->transform().position();
    c->SetInputs(0, 1, 0, 0);
    for (int i = 0; i < 1500 && c->speed() > 0.5f; ++i) Step();
    return Vector3::Distance(p0, c->transform().position());
  }
};

inline const char* const kCars[] = {"Car1", "Car2", "Car3", "Car4", "Car5"};

}  // namespace engine
