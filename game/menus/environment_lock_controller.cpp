/*
 * Sets the price and the lock overlay from the save record on enable, then keeps the mark in step
 * every frame. Without a record the price and overlay stay as the scene has them.
 */
#include "game/menus/environment_lock_controller.h"

#include "game/menus/classic_record.h"

namespace game {

REFLECT(EnvironmentLockController, EnvironmentId, lockOverLay, priceText, selectedMark);

void EnvironmentLockController::OnEnable() {
  PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  // EnvironmentId 0 would wrap to a huge index here, hence the lower bound tested beside the size.
  const size_t i = static_cast<size_t>(EnvironmentId - 1);
  if (EnvironmentId >= 1 && i < r->envioronmentList.size())
    if (auto* t = priceText.get()) t->text = std::to_string(r->envioronmentList[i].UnlockPrice);
  for (const PlayerEnvironment& e : r->envioronmentList)
    if (e.ID == EnvironmentId && !e.isLocked)
      if (engine::GameObject* g = lockOverLay.get()) g->SetActive(false);
}

void EnvironmentLockController::Update() {
  engine::GameObject* mark = selectedMark.get();
  if (!mark) return;
  const PlayerDataSerializeable* r = classic::Record();
  const PlayerEnvironment* e = classic::CurrentEnvironmentEntry();
  const bool current = r && e && r->CurrentEnvironment == EnvironmentId && !e->isLocked;
  // Polled, since the current environment can change while the button stays enabled; SetActive is
  // called only on a change.
  if (mark->activeSelf() != current) mark->SetActive(current);
}

}  // namespace game
