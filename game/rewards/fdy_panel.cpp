/*
 * Runs the bag rain: an opening form first, then a form where caught bags are counted until a
 * video is due. Either form's button leads to StartRain, which swaps the two. OnBtnClick does the
 * counting and is bound to no button in Init. A full count requests the video and closes the
 * panel, and the static GetReward pays afterwards. Time stands still from ShowPanel until
 * HidePanel.
 */
#include "game/rewards/fdy_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/host/j_operate.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/rewards/lucky_reward.h"
#include "game/ui/bk_music.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace Debug = engine::Debug;

REFLECT_DERIVED(FDYPanel, BasePanel, rainAnime, fdItem, closeBtn, openBtn, formBtn, OpenForm, FDYForm, closeBtnTime);
REFLECT_METHODS(FDYPanel, OnBtnClick, onDele, StartRain);

void FDYPanel::ShowPanel() {
  BasePanel::ShowPanel();
  StartCoroutine(ShowItem());
  engine::Time::timeScale(0);
}

engine::Routine FDYPanel::ShowItem() { co_await LuckyReward::ShowPicture(fdItem, "FDYPanel, intro"); }

void FDYPanel::Init() {
  // Draws 3 to 7 bags to catch; unlike the tapping game, the count does not drain.
  btnMax = engine::Random::Range(3, 8);
  StartCoroutine(showBtns());
  // Sets both forms explicitly, so the panel begins on the opening form whatever the layout has
  // active.
  if (auto* g = OpenForm.get()) g->SetActive(true);
  if (auto* g = FDYForm.get()) g->SetActive(false);
  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    UIManager::Instance().HidePanel<FDYPanel>();
    PlayButtonSound();
  });
  WireButton(*this, openBtn.get(), "openBtn", [this] { StartRain(); });
  WireButton(*this, formBtn.get(), "formBtn", [this] { StartRain(); });
}

void FDYPanel::StartRain() {
  if (auto* g = OpenForm.get()) g->SetActive(false);
  if (auto* g = FDYForm.get()) g->SetActive(true);
  PlayButtonSound();
}

engine::Routine FDYPanel::showBtns() {
  co_await LuckyReward::ShowCloseButton(closeBtn, static_cast<float>(closeBtnTime), fadeTime);
}

void FDYPanel::OnBtnClick() {
  ++btnNum;
  Debug::Log("福袋雨:" + std::to_string(btnNum));
  AdShow::AdVibShort();
  BKMusic::Instance().PlaySound("Sounds/FDBtn");
  // With btnMax 4, the first three bags end here and the fourth asks for the video.
  if (btnNum < btnMax) return;
  btnNum = 0;
  Debug::Log("请求视频，需要制定类型 JOperate.LBR或JOperate.RP");
  // Captures nothing, since onDele below hides the panel without waiting for the answer.
  ClientIdeSystem::IS_VESTA_CLIENT(ClientIde::Video, JOperate::LBR, [](bool watched) {
    if (!watched) return;
    Debug::Log("获得道具");
    GetReward();
  });
  onDele();
}

void FDYPanel::onDele() {
  // Clears the bags first and then hides. The close button skips this step and relies on the
  // StopRain call in HidePanel.
  if (RainAnime* rain = rainAnime.get()) rain->ClearBtn();
  UIManager::Instance().HidePanel<FDYPanel>();
}

void FDYPanel::GetReward() { LuckyReward::ShowNotice(LuckyReward::PayRandom()); }

void FDYPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  // The bags fall on the panel canvas, outside this panel: they go with it, and no more come.
  if (RainAnime* rain = rainAnime.get()) rain->StopRain();
  if (engine::GameObject* carrier = engine::Objects::FindWithTag("FDY")) engine::Destroy(carrier);
  // Game time runs again however the panel was closed, as both the close button and onDele go
  // through here.
  engine::Time::timeScale(1);
}

}  // namespace game
