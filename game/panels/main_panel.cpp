#include "game/panels/main_panel.h"

#include "engine/bridge/host_activity.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/brawn_panel.h"
#include "game/panels/car_shop_panel.h"
#include "game/panels/click_sound.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/level_panel.h"
#include "game/panels/setting_panel.h"
#include "game/state/brawn_manager.h"
#include "game/state/garage_request.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::DateTime;

REFLECT_DERIVED(MainPanel, BasePanel, coins, brawns, brawnsTime, playBtn, privacyBtn, moveBtn, settingBtn, coinsBtn,
                brawnBtn, signBtn, shopBtn, turnBtn, girdBtn, biggiftBtn, debugBtn, garageBtn);

namespace {
/// Opens a reward panel by its class name: the rewards build on the hub, so the hub cannot name their types. A name
/// without a template is logged by the panel manager (and the hub test opens every button's panel).
void Open(const char* panel) { UIManager::Instance().ShowPanel(panel); }
}  // namespace

void MainPanel::Init() {
  BrawnManager& bm = BrawnManager::Instance();
  bm.FirstRunSetUp();

  // The channel decides whether the more-games and privacy buttons exist; until it answers they keep the
  // template's visibility.
  engine::Ref<MainPanel> self(this);
  try {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelCallback([self](ChannelObj c) {
                               MainPanel* hub = self.get();
                               if (!hub) return;
                               if (auto* b = hub->moveBtn.get()) b->gameObject().SetActive(c.moreGames());
                               if (auto* b = hub->privacyBtn.get()) b->gameObject().SetActive(c.ysclBtn());
                             }));
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("MainPanel: ") + e.what());
  }

  Wire(playBtn.get(), [] {
    AdShow::AdStartToGame();
    PlayButtonSound();
    UIManager::Instance().ShowPanel<LevelPanel>();
  });
  Wire(privacyBtn.get(), [] {
    AdShow::AdYscl();
    PlayButtonSound();
  });
  Wire(moveBtn.get(), [] {
    AdShow::AdMore();
    PlayButtonSound();
  });
  Wire(settingBtn.get(), [] {
    UIManager::Instance().ShowPanel<SettingPanel>();
    PlayButtonSound();
  });
  Wire(coinsBtn.get(), [] {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    PlayButtonSound();
  });
  Wire(brawnBtn.get(), [] {
    UIManager::Instance().ShowPanel<BrawnPanel>();
    PlayButtonSound();
  });
  Wire(signBtn.get(), [] {
    Open("SignPanel");
    PlayButtonSound();
  });
  Wire(shopBtn.get(), [] {
    UIManager::Instance().ShowPanel<CarShopPanel>();
    PlayButtonSound();
  });
  Wire(turnBtn.get(), [] {
    Open("TurnPanel");
    PlayButtonSound();
  });
  Wire(girdBtn.get(), [] {
    Open("GirdPanel");
    PlayButtonSound();
  });
  Wire(biggiftBtn.get(), [] {
    Open("SummaGiftPanel");
    PlayButtonSound();
  });
  Wire(debugBtn.get(), [] { Open("GirdPanel"); });
  Wire(garageBtn.get(), [] {
    GarageRequest::isGoToGrage = true;
    PlayButtonSound();
  });

  ChangeCoins();
  ChangeBrawn();
}

void MainPanel::Wire(engine::ui::Button* button, std::function<void()> handler) {
  if (!button) {
    engine::Debug::LogError("MainPanel: a hub button is missing from the template \"" + transform().path() + "\"");
    return;
  }
  button->onClick.AddListener(std::move(handler));
}

void MainPanel::Update() { GetBrawn(); }

void MainPanel::ChangeCoins() {
  if (auto* t = coins.get()) t->text = std::to_string(BrawnManager::Instance().Coins());
}

void MainPanel::ChangeBrawn() {
  BrawnManager& bm = BrawnManager::Instance();
  if (auto* t = brawns.get()) t->text = std::to_string(bm.Brawns()) + "/" + std::to_string(bm.BrawnsMax);
  if (auto* t = brawnsTime.get()) t->gameObject().SetActive(bm.Brawns() < bm.BrawnsMax);
}

void MainPanel::GetBrawn() {
  BrawnManager& bm = BrawnManager::Instance();
  DateTime now = DateTime::Now();
  // A grant time that does not read back (never set, or written in another form) starts a fresh period now, so
  // the hub keeps refilling instead of stalling.
  DateTime last = bm.LastRefillTime();
  timeSpan = now - last;
  if (auto* t = brawnsTime.get()) t->text = std::to_string(timeSpan.Minutes()) + ":" + std::to_string(timeSpan.Seconds());

  if (timeSpan.TotalSeconds() > bm.BrawnsTime) {
    const int64_t wholeSeconds = timeSpan.ticks / engine::TimeSpan::TicksPerSecond;
    const int count = static_cast<int>(wholeSeconds / bm.BrawnsTime);
    bm.AddBrawnByTime(count);
    bm.StartRefillPeriod();
    ChangeBrawn();
  } else {
    bm.nextGetBrawnsTime = timeSpan;
  }
}

void MainPanel::ShowPanel() {
  gameObject().SetActive(true);
  AdShow::AdHome();
}

void MainPanel::HidePanel(std::function<void()> cellBack) {
  gameObject().SetActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

}  // namespace game
