// Vaulter — one level button of the classic level grid: its number, its stars, and one of four faces: the normal
// button of an unlocked level, the highlighted button of the selected level, the video lock of the next level, or
// the plain lock of a level further on. Every face that can be pressed calls the grid's onLevelClick.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class LevelUIController : public engine::Component {
 public:
  int levelID = 1;
  /// The next level's sign (a video unlocks it; pressing it asks for the video) and a locked level's sign.
  engine::Ref<engine::GameObject> freeLockedImage, lockImage;
  engine::Ref<engine::ui::Button> levelButton, levelButtonCurrent;
  engine::Ref<engine::ui::Text> levelNoText;
  std::vector<engine::Ref<engine::ui::Image>> starsList;
  /// Entry 0 an earned star, entry 1 an empty one.
  std::vector<engine::ui::SpritePtr> starsSpriteList;

  void Awake() override;
  void OnEnable() override;
  void RefreshState();
};

}  // namespace game
