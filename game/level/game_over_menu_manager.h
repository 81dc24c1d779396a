// Vaulter — the level end: turns the run's result into lasting progress and shows where to go next.
//
// Switching the HUD's gameOverMenu object on opens it. It then, once per opening: shows the win or lose panel of the
// front end, draws this run's rewards (gold 100–149 for a win, 20–49 for a loss in free mode, none for a loss in
// level mode; cash 500–999 and experience 200–299 always), keeps the best stars of the level, unlocks the next level
// of the classic list after a win on the highest unlocked one, offers a paid skip (500 gold) after a loss on it,
// and saves the record. The classic result screens (WinUI, FailUI) fill their stars one by one, 1 s, 1.5 s and 2 s
// after opening, with the level's best result. A race the player finished shows the finishing place on the result
// panel; only first place wins a race (the lap line sets the result).
//
// The classic controls are bound to buttons of the menu in the scene:
//   { "type": "Button", "onClick": [ { "target": "GameOverMenu", "method": "skipLevelYesClick" } ] }
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class GameOverMenuManager : public engine::Component {
 public:
  /// The skip costs this much gold.
  static constexpr int SkipPrice = 500;

  /// The classic win and fail screens (their names "WinUI" and "FailUI" also trigger placements).
  engine::Ref<engine::GameObject> WinUI;
  engine::Ref<engine::GameObject> FailUI;
  /// The skip confirmation, and the button that opens it.
  engine::Ref<engine::GameObject> SkipUI;
  engine::Ref<engine::GameObject> skipButton;
  /// How many star images have been drawn.
  int starsCount = 0;
  /// Both show this run's gold.
  engine::Ref<engine::ui::Text> goldReward;
  engine::Ref<engine::ui::Text> freeMode;
  /// The classic star images, in order.
  std::vector<engine::Ref<engine::ui::Image>> starsList;
  /// 0: an earned star; 1: an empty one.
  std::vector<engine::ui::SpritePtr> starsSpriteList;
  /// Index in StarsList of the level just played.
  int lastLevel = 0;

  void Awake() override;
  /// The result step.
  void OnEnable() override;

  // ---- Classic controls ----
  /// The same level again, straight into the gameplay scene of the current environment.
  void Retry();
  /// The next unlocked level (if there is one), then Retry.
  void NextLevel();
  /// To the hub, with the classic garage opening there.
  void Continue();
  void skipButtonClick();
  /// Pays 500 gold, unlocks the next level if this was the highest, and starts the level after this one.
  void skipLevelYesClick();
  void skipLevelNoClick();
  /// Marks the game rated and opens its store page.
  void RateUSURL();
  /// Never asks to rate again.
  void NeverShoRateUS();
  void closeRateUs() {}

 private:
  void ResultStep();
  /// The player's place among the racers of the race just finished; racers 0 when no race ranks them.
  struct RaceResult {
    int place = 0;
    int racers = 0;
  };
  static RaceResult FinishedRace();
  /// After a race the player finished, the result panel shows the finishing place.
  void ShowRacePlace(bool won, RaceResult race);
  engine::Routine StarAnimation();
  /// The classic controls leave the scene: the front end's result panel goes with it.
  void CloseResultPanels();
};

}  // namespace game
