/*
 * Passes an item's clicks to the video skin shop and shows the button that fits its state. The
 * shop is looked up at each click, not when the buttons are bound, so a click with no such panel
 * present changes no skin.
 */
#include "game/panels/unlock_skin_item.h"

#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/unlock_skin_shop_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(UnlockSkinItem, id, state, unlockBtn, unlockedBtn, UsedBtn);

void UnlockSkinItem::Start() {
  const int item = id;
  auto shop = [] { return UIManager::Instance().GetPanel<UnlockSkinShopPanel>(); };
  if (auto* b = unlockBtn.get())
    b->onClick.AddListener([shop, item] {
      if (auto* s = shop()) s->UnLock(item);
      PlayButtonSound();
    });
  if (auto* b = unlockedBtn.get())
    b->onClick.AddListener([shop, item] {
      // No click sound here: the shop's Use plays it. UnLock plays none, so the listener above
      // does it.
      if (auto* s = shop()) s->Use(item);
    });
}

void UnlockSkinItem::UpdateState(int newState) {
  if (newState < 0 || newState > 2) return;
  state = newState;
  SetShown(unlockBtn.get(), state == 0);
  // With no in-use mark assigned, state 2 keeps the use button visible; otherwise the item would
  // show no button at all.
  SetShown(unlockedBtn.get(), state == 1 || (state == 2 && !UsedBtn));
  SetShown(UsedBtn.get(), state == 2);
}

}  // namespace game
