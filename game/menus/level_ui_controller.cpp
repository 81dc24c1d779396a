/*
 * Paints one level button from the save record and forwards its presses. Awake binds the clicks,
 * OnEnable writes the number and calls RefreshState, and RefreshState picks the face and fills the
 * stars. A press is not judged here: the component hands itself to onLevelClick of the live grid.
 */
#include "game/menus/level_ui_controller.h"

#include "engine/core/callable.h"
#include "game/menus/classic_record.h"
#include "game/menus/level_selection_menu_manager.h"

namespace game {

REFLECT(LevelUIController, levelID, freeLockedImage, lockImage, levelButton, levelButtonCurrent, levelNoText,
        starsList, starsSpriteList);
REFLECT_METHODS(LevelUIController, RefreshState);

namespace {
void Show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
  if (T* t = c.get()) Show(&t->gameObject(), on);
}
}  // namespace

void LevelUIController::Awake() {
  engine::Ref<LevelUIController> self(this);
  // Both this button and the grid are looked up at press time, so a press that finds either of
  // them gone does nothing.
  auto click = [self] {
    if (LevelUIController* me = self.get())
      if (LevelSelectionMenuManager* grid = LevelSelectionMenuManager::Instance.get()) grid->onLevelClick(*me);
  };
  if (auto* b = levelButton.get()) b->onClick.AddListener(click);
  if (auto* b = levelButtonCurrent.get()) b->onClick.AddListener(click);
  if (engine::GameObject* g = freeLockedImage.get())
    if (auto* b = g->GetComponent<engine::ui::Button>()) b->onClick.AddListener(click);
}

void LevelUIController::OnEnable() {
  if (auto* t = levelNoText.get()) t->text = std::to_string(levelID);
  RefreshState();
}

void LevelUIController::RefreshState() {
  const PlayerDataSerializeable* r = classic::Record();
  if (!r) return;
  const int last = r->LastUnlockedLevel;
  // With LastUnlockedLevel 4, level 5 shows the video lock, level 6 and up the plain lock, and
  // levels 1 to 4 a normal or highlighted button.
  if (levelID > last) {
    Show(freeLockedImage.get(), levelID == last + 1);
    Show(lockImage.get(), levelID != last + 1);
    Show(levelButton, false);
    Show(levelButtonCurrent, false);
  } else {
    Show(freeLockedImage.get(), false);
    Show(lockImage.get(), false);
    const bool current = levelID == r->currentSelectLevel;
    Show(levelButtonCurrent, current);
    Show(levelButton, !current);
  }
  const size_t at = static_cast<size_t>(levelID - 1);
  // A level with no entry in StarsList yet counts as 0 stars.
  const int stars = levelID >= 1 && at < r->StarsList.size() ? r->StarsList[at] : 0;
  for (size_t i = 0; i < starsList.size(); ++i) {
    // With 2 stars and three slots, slots 0 and 1 take sprite 0 and slot 2 takes sprite 1.
    const size_t pic = static_cast<int>(i) < stars ? 0 : 1;
    if (engine::ui::Image* slot = starsList[i].get(); slot && pic < starsSpriteList.size())
      slot->sprite = starsSpriteList[pic];
  }
}

}  // namespace game
