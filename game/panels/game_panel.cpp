#include "game/panels/game_panel.h"

#include "game/panels/click_sound.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(GamePanel, BasePanel, pauseBtn, settingBtn);

void GamePanel::Init() {
  if (auto* b = pauseBtn.get())
    b->onClick.AddListener([] {
      UIManager::Instance().ShowPanel("PausePanel");
      PlayButtonSound();
    });
  if (auto* b = settingBtn.get())
    b->onClick.AddListener([] {
      UIManager::Instance().ShowPanel("SettingPanel");
      PlayButtonSound();
    });
}

void GamePanel::ShowPanel() { gameObject().SetActive(true); }

void GamePanel::HidePanel(std::function<void()> cellBack) {
  gameObject().SetActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

}  // namespace game
