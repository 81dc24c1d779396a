/*
 * Controls when a level's opponents are switched off and when they start to drive. OnEnable acts
 * on the mode in the save record, so that mode has to be written before the level object is
 * activated. DeActiveCameras ends the intro and queues one activeCars call per listed car; the
 * calls carry no car of their own and share index, which moves one entry on each time.
 */
#include "game/level/level.h"

#include "game/state/player_data_controller.h"

namespace game {

REFLECT(Level, smartCarList, LastKnownPosition, CamerasList, isTimedMission, isSurvivalMission, time, storyCamera);

void Level::OnEnable() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (!pdc || pdc->playerData.CurrentMode != kModeWithoutOpponents) return;
  for (auto& car : smartCarList)
    if (auto* g = car.get()) g->SetActive(false);
}

void Level::DeActiveCameras() {
  for (auto& cam : CamerasList)
    if (auto* g = cam.get()) g->SetActive(false);
  // Three cars are queued at 0, 1.5 and 3 seconds.
  for (size_t k = 0; k < smartCarList.size(); ++k)
    Invoke("activeCars", 1.5f * static_cast<float>(k), [this] { activeCars(); });
}

void Level::activeCars() {
  if (index >= static_cast<int>(smartCarList.size())) return;
  engine::GameObject* car = smartCarList[static_cast<size_t>(index)].get();
  // Moves on before the null check, so an empty entry uses up its own turn and cannot hold back
  // the cars after it.
  ++index;
  if (!car) return;
  for (auto& c : car->components())
    if (c->typeName() == opponentComponentType) {
      c->enabled(true);
      return;
    }
  engine::Debug::LogWarning("Level: the opponent \"" + car->transform().path() + "\" has no " + opponentComponentType +
                            " to release");
}

}  // namespace game
