/*
 * Polls the save record's gold and rewrites the label only when the number differs from the one
 * last written.
 */
#include "game/panels/gold_balance.h"

#include <string>

#include "game/state/player_data_controller.h"

namespace game {

REFLECT(GoldBalance, label);

void GoldBalance::OnEnable() {
  // Gold of 0 or more differs from -1, so enabling rewrites the label.
  shown_ = -1;
  Update();
}

void GoldBalance::Update() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  engine::ui::Text* t = label.get();
  if (!t) return;
  int gold = pdc ? pdc->playerData.PlayerGold : 0;
  if (gold == shown_) return;
  shown_ = gold;
  t->text = pdc ? std::to_string(gold) : "-";
}

}  // namespace game
