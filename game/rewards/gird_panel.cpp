/*
 * Runs the nine-box lottery from PlayerPrefs flags and the shared list dwIds, which holds the ids
 * still covered. Init rebuilds covers, pictures and that list from the flags. Both draw paths,
 * free and paid by video, then meet in OpenRandomBox, which picks an id, lets OnDraw pay and
 * record it, and uncovers the picture.
 */
#include "game/rewards/gird_panel.h"

#include "engine/core/callable.h"
#include <algorithm>

#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/tips_panel.h"
#include "game/rewards/reward_displays.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace Debug = engine::Debug;
namespace Prefs = engine::PlayerPrefs;

REFLECT_DERIVED(GirdPanel, BasePanel, closeBtn, openBtn, freeBtn, Items, imgs, sprites, drawLimitCount);
REFLECT_METHODS(GirdPanel, DrawBox, AdDrawBox);

namespace {
std::string BoxKey(int id) { return "GirdBox" + std::to_string(id); }

void AllCollected() {
  AdShow::AdAlert("恭喜已领取完全部九宫格奖励!", "Congratulations on receiving all the Nine Palaces rewards!");
}
}  // namespace

void GirdPanel::Init() {
  for (auto& ref : Items) {
    GirdItem* item = ref.get();
    if (!item) continue;
    // A missing flag reads as 0, so a box not yet drawn starts covered; opened ids leave dwIds and
    // cannot be drawn again.
    item->UpdateState(Prefs::GetInt(BoxKey(item->id)));
    if (item->state == 1) std::erase(dwIds, item->id);
  }
  for (auto& ref : imgs) {
    GirdImg* img = ref.get();
    if (!img) continue;
    // Kind and state must be set before InitItem, which picks the sprite by kind and grows the
    // picture only for state 1.
    img->type = GetDrawType(img->id);
    img->state = Prefs::GetInt(BoxKey(img->id));
    img->InitItem();
  }

  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    UIManager::Instance().HidePanel<GirdPanel>();
    PlayButtonSound();
  });
  WireButton(*this, openBtn.get(), "openBtn", [this] {
    AdDrawBox();
    PlayButtonSound();
  });
  WireButton(*this, freeBtn.get(), "freeBtn", [this] {
    DrawBox();
    PlayButtonSound();
  });

  SetShown(openBtn.get(), false);
  // Free draws need 8 or 9 covered boxes: with one box opened earlier, 8 remain and freeBtn stays;
  // with two opened, 7 remain and only the video draw is offered.
  if (dwIds.size() <= 7) {
    SetShown(openBtn.get(), true);
    SetShown(freeBtn.get(), false);
  }
}

void GirdPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

engine::ui::SpritePtr GirdPanel::GetImg(int type) const {
  const size_t index = type == 2 ? 1 : 0;
  if (index >= sprites.size()) {
    Debug::LogError("GirdPanel: the template \"" + transform().path() + "\" has no picture " + std::to_string(index) +
                    " in sprites");
    return nullptr;
  }
  return sprites[index];
}

int GirdPanel::GetDrawType(int dwId) { return dwId == 1 || dwId == 3 || dwId == 5 || dwId == 7 ? 2 : 1; }

int GirdPanel::GetDrawCount(int dwId) {
  static constexpr int amounts[kBoxes] = {100, 1, 200, 2, 300, 3, 400, 4, 2000};
  return dwId >= 0 && dwId < kBoxes ? amounts[dwId] : 0;
}

void GirdPanel::DrawBox() {
  if (dwIds.empty()) {
    AllCollected();
    return;
  }
  ++drawCount;
  // With a limit of 2, the first call opens a box, the second opens one and swaps the buttons, and
  // a third would open nothing.
  if (drawCount <= drawLimitCount) OpenRandomBox();
  if (drawCount == drawLimitCount) {
    SetShown(openBtn.get(), true);
    SetShown(freeBtn.get(), false);
  }
}

void GirdPanel::AdDrawBox() {
  engine::Ref<GirdPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Video, "GirdDraw", true, [self](bool watched) {
    GirdPanel* panel = self.get();
    if (!panel) return;
    if (!watched) {
      AdShow::AdAlert("进行抽奖失败!", "Failed to draw lottery!");
      return;
    }
    // Tested after the video as well, because OpenRandomBox needs a non-empty list.
    if (panel->dwIds.empty()) {
      AllCollected();
      return;
    }
    panel->OpenRandomBox();
  });
}

void GirdPanel::OpenRandomBox() {
  // The id is copied out because OnDraw erases it from dwIds; Range leaves out its upper bound, so
  // the index stays inside the list.
  const int id = dwIds[engine::Random::Range(0, static_cast<int>(dwIds.size()))];
  OnDraw(id);
  if (id < static_cast<int>(Items.size()))
    if (GirdItem* item = Items[id].get())
      if (engine::GameObject* cover = item->box.get()) cover->SetActive(false);
  if (id < static_cast<int>(imgs.size()))
    if (GirdImg* img = imgs[id].get()) img->ShowImg();
}

void GirdPanel::OnDraw(int dwId) {
  const int kind = GetDrawType(dwId);
  const int amount = GetDrawCount(dwId);
  Debug::Log("奖励" + std::to_string(amount) + (kind == 2 ? "体力" : "金币"));
  if (kind == 2) BrawnManager::Instance().AddBrawns(amount);
  else BrawnManager::Instance().AddCoins(amount);
  Prefs::SetInt(BoxKey(dwId), 1);
  Prefs::Save();
  std::erase(dwIds, dwId);
  if (auto* tips = UIManager::Instance().ShowPanel<TipsPanel>()) tips->UpdateContext(kind, amount, RefreshRewardDisplays);
}

}  // namespace game
