#include "game/panels/run_exits.h"

#include "game/host/ad_show.h"
#include "game/panels/brawn_panel.h"
#include "game/panels/game_panel.h"
#include "game/panels/loading_bar.h"
#include "game/state/brawn_manager.h"
#include "game/ui/language_manager.h"
#include "game/ui/language_text_component.h"
#include "game/ui/ui_manager.h"

namespace game::RunExits {

namespace {
// The loading panel's caption says where the bar leads (its template says "into the level").
void SayWhere(BasePanel* loading, const char* zh, const char* en) {
  engine::Transform* caption = loading ? loading->transform().Find("Form/Caption") : nullptr;
  auto* text = caption ? caption->gameObject().GetComponent<LanguageTextComponent>() : nullptr;
  if (!text) return;
  text->ChineseText = zh;
  text->EnglishText = en;
  text->ChangLanguage(LanguageManager::mLanguage);
}
}  // namespace

bool StartRun(const std::string& panelName, std::function<void()> sceneAction) {
  engine::Time::timeScale(1);
  BrawnManager& bm = BrawnManager::Instance();
  UIManager& ui = UIManager::Instance();
  if (bm.Brawns() <= 0) {
    // The panel stays; the game runs on behind the offer.
    ui.ShowPanel<BrawnPanel>();
    return false;
  }
  bm.Brawns(bm.Brawns() - 1);
  ui.ShowPanel("LoadPanel");  // by name: the loading panel belongs to the level flow, which builds on the panels
  ui.HidePanel<GamePanel>();
  ui.HidePanel(panelName);
  LoadingBar::GoMain(std::move(sceneAction));
  return true;
}

void GoHome(const std::string& panelName, bool selfFirst) {
  engine::Time::timeScale(1);
  UIManager& ui = UIManager::Instance();
  // By name: the loading panel belongs to the level flow, which builds on the panels.
  SayWhere(ui.ShowPanel("LoadPanel"), "正在返回首页…", "Back to the hub…");
  if (selfFirst) ui.HidePanel(panelName);
  ui.HidePanel<GamePanel>();
  if (!selfFirst) ui.HidePanel(panelName);
  LoadingBar::GoMain([] {
    engine::SceneManager::LoadScene("UIScene");
    AdShow::AdHome();
  });
}

void LoadLevelThroughLoadScene() {
  engine::SceneManager::LoadScene("LoadScene");
  AdShow::AdInGame();
}

void ReloadActiveScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
  AdShow::AdInGame();
}

}  // namespace game::RunExits
