/*
 * Runs a tapping game against a draining bar, then trades a full bar for a video and a reward.
 * Taps raise btnNum in onBtn while the ReduceProgress coroutine lowers it, and both redraw the
 * slider through ShowProgress. Reaching btnMax sends the video request and hides the panel; the
 * reward is paid later from a static callback. Game time is stopped between ShowPanel and
 * HidePanel, so waits in here must use real time.
 */
#include "game/rewards/fd_panel.h"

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

REFLECT_DERIVED(FDPanel, BasePanel, FdTypeObj, closeBtn, openBtn, fdBtnText, fdContext, fdSlider, closeBtnTime);
REFLECT_METHODS(FDPanel, onBtn, onDele);

namespace {
// The texts of one variant. There is no English button text, because all variants share "OPEN".
struct Variant {
  const char* promptZh;
  const char* promptEn;
  const char* buttonZh;
};
// Indexed by fdIndex, as FdTypeObj is, so the two must keep the same order.
constexpr Variant kVariants[4] = {
    {"连续点击助力打开福袋!", "Quick click to help open the lucky bag!", "打开福袋"},
    {"连续点击助力打开礼盒!", "Quickly click to help open the treasure chest!", "打开礼盒"},
    {"连续点击给气球充气领取道具!", "Quickly inflate the balloon to get items!", "充 气"},
    {"连续点击摇一摇抽取神秘道具!", "Quickly click to get items!", "摇一摇"},
};
}  // namespace

void FDPanel::ShowPanel() {
  BasePanel::ShowPanel();
  for (auto& obj : FdTypeObj)
    if (engine::GameObject* g = obj.get()) g->SetActive(false);
  // The upper bound is left out: the draw gives 0 to 3, which fits the four entries of kVariants.
  fdIndex = engine::Random::Range(0, 4);
  StartCoroutine(ShowItem(fdIndex));
  const Variant& v = kVariants[fdIndex];
  if (auto* t = fdContext.get()) t->text = AdShow::AdFanYi(v.promptZh, v.promptEn);
  if (auto* t = fdBtnText.get()) t->text = AdShow::AdFanYi(v.buttonZh, "OPEN");
  engine::Time::timeScale(0);
}

engine::Routine FDPanel::ShowItem(int index) {
  // A list with too few pictures gives a null variant instead of a read past its end.
  engine::Ref<engine::GameObject> variant = index < static_cast<int>(FdTypeObj.size()) ? FdTypeObj[index] : nullptr;
  co_await LuckyReward::ShowPicture(variant, "FDPanel, variant " + std::to_string(index));
}

void FDPanel::Init() {
  // Draws 3 to 7 taps.
  btnMax = engine::Random::Range(3, 8);
  StartCoroutine(showBtns());
  StartCoroutine(ReduceProgress());
  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    UIManager::Instance().HidePanel<FDPanel>();
    PlayButtonSound();
  });
  WireButton(*this, openBtn.get(), "openBtn", [this] { onBtn(); });
}

engine::Routine FDPanel::showBtns() {
  co_await LuckyReward::ShowCloseButton(closeBtn, static_cast<float>(closeBtnTime), fadeTime);
}

engine::Routine FDPanel::ReduceProgress() {
  // A tenth of a tap every tenth of a second, counted on the real clock so that frame steps do not slow it down.
  float last = engine::Time::realtimeSinceStartup();
  while (btnNum < btnMax) {
    co_await engine::WaitForSecondsRealtime{0.1f};
    const float now = engine::Time::realtimeSinceStartup();
    // Takes off the time really passed, not a fixed 0.1: a frame that comes after 0.25 seconds
    // costs 0.25 of a tap.
    btnNum -= now - last;
    last = now;
    // Stops at zero, so that a long pause builds up no debt for the next tap to pay off.
    if (btnNum < 0) btnNum = 0;
    ShowProgress();
  }
}

void FDPanel::ShowProgress() {
  // btnNum is a float, so the division keeps its fraction: 2 taps of 5 give 0.4.
  if (auto* s = fdSlider.get()) s->value(btnNum / btnMax);
}

void FDPanel::onBtn() {
  btnNum += 1;
  AdShow::AdVibShort();
  BKMusic::Instance().PlaySound("Sounds/FDBtn");
  ShowProgress();
  // With btnMax 5, four quick taps and a pause of half a second leave about 3.5; the next tap
  // makes 4.5 and is not enough, the one after makes 5.5 and is.
  if (btnNum < btnMax) return;
  if (auto* s = fdSlider.get()) s->value(1);
  btnNum = 0;
  Debug::Log("请求视频，需要制定类型 JOperate.LBR或JOperate.RP");
  // The callback captures nothing, so it does not matter to it whether the panel still exists when
  // the answer comes.
  ClientIdeSystem::IS_VESTA_CLIENT(ClientIde::Video, JOperate::RP, [](bool watched) {
    if (!watched) return;
    Debug::Log("获得道具");
    GetReward();
  });
  // Closes without waiting for the video's result; a player who does not finish it gets no reward
  // and has to be offered the bag again.
  onDele();
}

void FDPanel::onDele() { UIManager::Instance().HidePanel<FDPanel>(); }

void FDPanel::GetReward() {
  const LuckyReward r = LuckyReward::PayRandom();
  // The panel is hidden before the notice is shown.
  UIManager::Instance().HidePanel<FDPanel>();
  LuckyReward::ShowNotice(r);
}

void FDPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  if (engine::GameObject* carrier = engine::Objects::FindWithTag("FD")) engine::Destroy(carrier);
  // Undoes the stop made in ShowPanel. It belongs in HidePanel because the close button, onDele
  // and GetReward all end there.
  engine::Time::timeScale(1);
}

}  // namespace game
