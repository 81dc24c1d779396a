#include "game/level/check_point.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/driving_camera.h"
#include "game/level/check_point_controller.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/levels_manager.h"

namespace game {

REFLECT(CheckPoint, nextPoint, InnerNextPoint, isFinishPoint, isStartPoint, target);

engine::Collider* CheckPoint::TriggerOf(engine::GameObject& gate) {
  if (auto* sphere = gate.GetComponent<engine::SphereCollider>()) return sphere;
  return gate.GetComponent<engine::BoxCollider>();
}

void CheckPoint::MakeGreen(engine::GameObject* obj) {
  if (!obj) return;
  auto* renderer = obj->GetComponent<engine::MeshRenderer>();
  LevelsManager* levels = LevelsManager::instance.get();
  if (!renderer || !levels) return;
  renderer->sharedMaterial = levels->greenCheckPointMaterial;
}

void CheckPoint::Start() {
  if (engine::GameObject* next = nextPoint.get(); next && !isFinishPoint)
    if (engine::Collider* trigger = TriggerOf(*next)) trigger->enabled(false);
  if (isStartPoint) {
    if (CheckPointController* cpc = CheckPointController::instance.get()) cpc->targetCheckPoint = target;
    MakeGreen(&gameObject());
  }
}

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
  // A passed gate is gone; a second tagged collider of the car arriving in the same step finds it so.
  if (!gameObject().activeInHierarchy() || !other.CompareTag("PlayerCollider")) return;
  Passed();
}

void CheckPoint::Passed() {
  CheckPointController* cpc = CheckPointController::instance.get();
  if (isFinishPoint) {
    if (engine::GameObject* celebration = nextPoint.get()) {
      // A celebration placed under the gate must outlive the gate vanishing.
      if (celebration->transform().IsChildOf(transform())) celebration->transform().SetParent(transform().parent(), true);
      celebration->SetActive(true);
    }
    if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->GameComplete();
    // The view stays where it is while the car rolls on through the finish.
    if (auto* camera = engine::Objects::FindObjectOfType<engine::DrivingCamera>()) camera->enabled(false);
  } else {
    if (engine::GameObject* next = nextPoint.get()) {
      if (engine::Collider* trigger = TriggerOf(*next)) trigger->enabled(true);
      if (cpc)
        if (auto* nextGate = next->GetComponent<CheckPoint>()) cpc->targetCheckPoint = nextGate->target;
      MakeGreen(next);
      MakeGreen(InnerNextPoint.get());
    }
    if (cpc) cpc->PlayPick();
  }
  // A gate authored without a target still moves the respawn point: to the gate itself.
  if (cpc) cpc->resetPoint = target ? target : engine::Ref<engine::GameObject>(&gameObject());
  gameObject().SetActive(false);
}

}  // namespace game
