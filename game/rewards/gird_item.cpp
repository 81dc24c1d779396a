/*
 * Keeps one box's state and shows or hides its cover picture to match.
 */
#include "game/rewards/gird_item.h"

namespace game {

REFLECT(GirdItem, id, state, box);

void GirdItem::UpdateState(int newState) {
  state = newState;
  engine::GameObject* cover = box.get();
  if (!cover) return;
  if (state == 0) cover->SetActive(true);
  else if (state == 1) cover->SetActive(false);
}

}  // namespace game
