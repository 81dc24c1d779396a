/*
 * Lists the levels on pages and starts the chosen one. Init takes the save record, locks the
 * buttons and then opens the unlocked ones; that order matters because SetUnLockingStatus never
 * locks, and the star rows it draws read the record. A press arrives as text through the message
 * registered in Awake, becomes a level number and spends stamina before the scene loads.
 */
#include "game/panels/level_panel.h"

#include "engine/core/callable.h"
#include <charconv>

#include "engine/ui/image.h"

#include "game/host/ad_show.h"
#include "game/panels/brawn_panel.h"
#include "game/panels/click_sound.h"
#include "game/panels/unlock_panel.h"
#include "game/state/brawn_manager.h"
#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(LevelPanel, BasePanel, levelButtons, pages, CloseBtn, PrevBtn, NextBtn);
REFLECT_METHODS(LevelPanel, GetClickLevelID, UnLocked, PagePrev, PageNext);

namespace {
engine::ui::Button* ButtonOf(engine::GameObject* g) { return g ? g->GetComponent<engine::ui::Button>() : nullptr; }
// The lock is child 1, so a button with fewer than two children has none and the callers skip it.
engine::GameObject* LockOf(engine::GameObject* g) {
  if (!g || g->transform().childCount() < 2) return nullptr;
  return &g->transform().GetChild(1)->gameObject();
}
}  // namespace

void LevelPanel::Awake() {
  BasePanel::Awake();
  // The level buttons name their level in the template ("arg": "3").
  RegisterMessage("GetClickLevelID", [this](const std::string& arg) {
    int id = 0;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), id);
    // The whole text must be a number from 1 up: "3" passes, while "3a" stops short of the end, an
    // empty text sets ec and "0" is too low.
    if (ec != std::errc{} || end != arg.data() + arg.size() || id < 1) {
      engine::Debug::LogError("LevelPanel: a level button of \"" + transform().path() + "\" names the level \"" + arg +
                              "\", which is not a level number");
      return;
    }
    GetClickLevelID(id);
  });
  RegisterMessage("UnLocked", [this](const std::string&) { UnLocked(); });
}

void LevelPanel::Init() {
  if (PlayerDataController* pdc = PlayerDataController::Instance.get()) {
    playerData = &pdc->playerData;
    MConstants::CurrentLevelNumber = playerData->currentSelectLevel;
  } else {
    engine::Debug::LogError("LevelPanel: no save-record controller is live; the chosen level is not recorded");
  }

  // The paging handlers hold a Ref instead of this, so a click after the panel is gone does
  // nothing.
  engine::Ref<LevelPanel> self(this);
  if (auto* b = CloseBtn.get())
    b->onClick.AddListener([] {
      AdShow::AdHome();
      UIManager::Instance().HidePanel<LevelPanel>();
    });
  if (auto* b = PrevBtn.get())
    b->onClick.AddListener([self] {
      if (self) self->PagePrev();
    });
  if (auto* b = NextBtn.get())
    b->onClick.AddListener([self] {
      if (self) self->PageNext();
    });

  LockLevels();
  SetUnLockingStatus();
  pageIndex = 0;
}

void LevelPanel::LockLevels() {
  for (auto& ref : levelButtons) {
    if (auto* b = ButtonOf(ref.get())) b->interactable = false;
    if (auto* lock = LockOf(ref.get())) lock->SetActive(true);
  }
}

void LevelPanel::SetUnLockingStatus() {
  // With 5 levels unlocked, indexes 0 to 4 open, which are levels 1 to 5. The size check covers an
  // unlocked count above the number of buttons.
  for (int i = 0; i < BrawnManager::Instance().Levels() && i < static_cast<int>(levelButtons.size()); ++i) {
    engine::GameObject* g = levelButtons[static_cast<size_t>(i)].get();
    if (auto* b = ButtonOf(g)) b->interactable = true;
    if (auto* lock = LockOf(g)) lock->SetActive(false);
  }
  ShowStars();
}

void LevelPanel::ShowStars() {
  auto row = engine::Resources::Load(kStarsRow);
  if (!row) return;
  const int unlocked = BrawnManager::Instance().Levels();
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    engine::GameObject* button = levelButtons[i].get();
    if (!button) continue;
    engine::Transform* stars = button->transform().Find("Stars");
    if (static_cast<int>(i) >= unlocked) {
      if (stars) stars->gameObject().SetActive(false);
      continue;
    }
    if (!stars) stars = &engine::Instantiate(*row, &button->transform())->transform();
    stars->gameObject().SetActive(true);
    // A level past the end of StarsList, or a missing save record, counts as 0 stars.
    int earned = 0;
    if (playerData && i < playerData->StarsList.size()) earned = playerData->StarsList[i];
    for (int k = 0; k < stars->childCount(); ++k)
      if (auto* img = stars->GetChild(k)->gameObject().GetComponent<engine::ui::Image>())
        img->color = k < earned ? engine::Color::white() : engine::Color(0.55f, 0.6f, 0.72f, 0.45f);
  }
}

// Expects an unlocked level, as the buttons' interactable flag is the only lock check. Without
// stamina it returns before the chosen level changes.
void LevelPanel::GetClickLevelID(int levelID) {
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Brawns() <= 0) {
    UIManager::Instance().ShowPanel<BrawnPanel>();
    return;
  }
  bm.Brawns(bm.Brawns() - 1);
  PlayButtonSound();
  // The level is recorded in all three places before LoadScene, so the next scene can find it.
  bm.tempLevelId = levelID;
  if (playerData) playerData->currentSelectLevel = levelID;
  MConstants::CurrentLevelNumber = levelID;
  engine::SceneManager::LoadScene("LoadScene");
}

void LevelPanel::UnLocked() { UIManager::Instance().ShowPanel<UnlockPanel>(); }

void LevelPanel::PagePrev() {
  if (pages.empty()) return;
  const int n = static_cast<int>(pages.size());
  // Adding n keeps the left side from going negative: with 4 pages, going back from 0 gives (0 - 1
  // + 4) % 4 = 3.
  pageIndex = (pageIndex - 1 + n) % n;
  ShowPage();
}

void LevelPanel::PageNext() {
  if (pages.empty()) return;
  const int n = static_cast<int>(pages.size());
  pageIndex = (pageIndex + 1) % n;
  ShowPage();
}

// Needs a non-empty pages list; PagePrev and PageNext return early without one.
void LevelPanel::ShowPage() {
  for (auto& p : pages)
    if (auto* g = p.get()) g->SetActive(false);
  if (auto* g = pages[static_cast<size_t>(pageIndex)].get()) g->SetActive(true);
  AdShow::AdLevelChoose();
}

}  // namespace game
