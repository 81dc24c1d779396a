// Vaulter — level selection: pages of level buttons, locked above the unlocked count.
//
// Choosing an unlocked level spends one stamina point, makes it the current level (run value and save record) and
// loads "LoadScene"; with no stamina left the stamina offer opens instead. Each level button's click is bound in
// the template to GetClickLevelID with its 1-based level number:
//
//   { "type": "Button", "onClick": [ { "target": ".", "method": "GetClickLevelID", "arg": "3" } ] }
//
// Every level button has its lock overlay as its second child.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/state/player_data_serializeable.h"
#include "game/ui/base_panel.h"

namespace game {

class LevelPanel : public BasePanel {
 public:
  /// The live save record, taken in Init.
  PlayerDataSerializeable* playerData = nullptr;
  /// One per level, in level order: element i is level i + 1.
  std::vector<engine::Ref<engine::GameObject>> levelButtons;
  std::vector<engine::Ref<engine::GameObject>> pages;
  engine::Ref<engine::ui::Button> CloseBtn;
  engine::Ref<engine::ui::Button> PrevBtn;
  engine::Ref<engine::ui::Button> NextBtn;
  int pageIndex = 0;

  void Awake() override;
  void Init() override;
  void LockLevels();
  /// Unlocks the first Levels buttons (never locks). The unlock offer calls it after unlocking one more.
  void SetUnLockingStatus();
  /// Puts the level's best stars (the save record's StarsList) under every unlocked level button: earned stars in
  /// gold, the others dimmed. Locked buttons show none.
  void ShowStars();
  /// The row of three stars added under each level button.
  static constexpr const char* kStarsRow = "UI/LevelStars";
  /// A level button was pressed; `levelID` is its 1-based level number.
  void GetClickLevelID(int levelID);
  /// Opens the level-unlock offer.
  void UnLocked();
  void PagePrev();
  void PageNext();

 private:
  void ShowPage();
};

}  // namespace game
