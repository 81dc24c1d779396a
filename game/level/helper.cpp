/*
 * Copies the checkpoint controller's current target each frame and turns the arrow to face it,
 * until the first approach within DistanceToHide puts its meshes out.
 */
#include "game/level/helper.h"

#include "engine/render/mesh_renderer.h"
#include "game/level/check_point_controller.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(Helper, DistanceToHide, target);

void Helper::Update() {
  CheckPointController* cpc = CheckPointController::instance.get();
  if (!cpc) return;
  if (MConstants::isGameOver || MConstants::CurrentGameMode == GAME_MODES::FREE) {
    // Nothing in this class switches the object back on.
    gameObject().SetActive(false);
    return;
  }
  target = cpc->targetCheckPoint;
  engine::Transform& t = transform();
  t.eulerAngles({0, t.eulerAngles().y, 0});
  engine::GameObject* aim = target.get();
  if (!aim) return;
  const engine::Vector3 to = aim->transform().position();
  if (engine::Vector3::Distance(t.position(), to) < DistanceToHide) {
    // Runs the renderer walk once; later targets still steer the arrow, but its meshes stay dark.
    if (!hiddenForGood_) {
      hiddenForGood_ = true;
      for (engine::Transform* child : t.children())
        for (auto* r : child->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->enabled(false);
    }
  } else {
    t.LookAt(to);
  }
}

}  // namespace game
