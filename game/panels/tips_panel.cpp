/*
 * Shows a reward's picture and amount and holds one action until the button is pressed.
 * UpdateContext fills all three, replacing any action still waiting.
 */
#include "game/panels/tips_panel.h"

#include "game/host/ad_show.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(TipsPanel, BasePanel, image, countText, getBtn, sprites);

void TipsPanel::Init() {
  WireButton(*this, getBtn.get(), "getBtn", [this] {
    // Taken out first: the action may open another notice.
    auto action = std::move(GetAction);
    // A moved-from std::function may still hold something, so it is emptied explicitly; a second
    // press then finds no action to run.
    GetAction = nullptr;
    if (action) action();
    UIManager::Instance().HidePanel<TipsPanel>();
    PlayButtonSound();
  });
}

void TipsPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> cellBack) {
  if (auto* t = countText.get()) t->text = std::to_string(count);
  GetImg(type);
  GetAction = std::move(cellBack);
}

void TipsPanel::GetImg(int type) {
  // Kind 2 gives index 1; kinds 1, 0 and 7 all give index 0.
  const size_t index = type == 2 ? 1 : 0;
  engine::ui::Image* picture = image.get();
  if (!picture) return;
  // With a single sprite, kind 2 asks for index 1 and stops here: the former picture stays, while
  // the amount is already set and UpdateContext still stores the action.
  if (index >= sprites.size()) {
    engine::Debug::LogError("TipsPanel: the template \"" + transform().path() + "\" has no picture " +
                            std::to_string(index) + " in sprites");
    return;
  }
  picture->sprite = sprites[index];
  picture->SetNativeSize();
}

}  // namespace game
