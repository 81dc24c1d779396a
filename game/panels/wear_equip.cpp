/*
 * Shows at most one wear object, chosen by a stored number. Init starts from all objects hidden,
 * so it can be called again after the number changes.
 */
#include "game/panels/wear_equip.h"

namespace game {

REFLECT(WearEquip, wears);
REFLECT_METHODS(WearEquip, Init);

void WearEquip::Start() { Init(); }

void WearEquip::Init() {
  for (auto& w : wears)
    if (engine::GameObject* g = w.get()) g->SetActive(false);
  int inUse = engine::PlayerPrefs::GetInt("CurrentWearNum", -1);
  // The size check covers a short list: with two objects, a stored 3 shows none.
  if (inUse < 0 || inUse > 3 || inUse >= static_cast<int>(wears.size())) return;
  if (engine::GameObject* g = wears[static_cast<size_t>(inUse)].get()) g->SetActive(true);
}

int WearEquip::Shown() const {
  for (size_t i = 0; i < wears.size(); ++i)
    if (wears[i] && wears[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}

}  // namespace game
