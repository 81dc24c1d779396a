/*
 * Turns a finished run into a result screen and lasting progress, then sends the player onward.
 * Enabling the component runs ResultStep, which opens the front end's panel, sets the classic
 * screens, updates the save record and starts StarAnimation to draw the stars over the following
 * seconds. Buttons arrive as messages registered in Awake; NextLevel and skipLevelYesClick settle
 * the level number first and then hand over to Retry, which loads the scene. MConstants and the
 * PlayerDataController record carry the state between these steps.
 */
#include "game/level/game_over_menu_manager.h"

#include "engine/core/callable.h"
#include "engine/bridge/host_activity.h"
#include "engine/tween/tween.h"
#include "game/state/garage_request.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/race_standings.h"
#include "game/level/timer.h"
#include "game/panels/lost_panel.h"
#include "game/panels/win_panel.h"
#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Debug::LogError;

REFLECT(GameOverMenuManager, WinUI, FailUI, SkipUI, skipButton, starsCount, goldReward, freeMode, starsList,
        starsSpriteList, lastLevel);
REFLECT_METHODS(GameOverMenuManager, Retry, NextLevel, Continue, skipButtonClick, skipLevelYesClick, skipLevelNoClick);

void GameOverMenuManager::Awake() {
  // The classic buttons of the menu call these by name.
  RegisterMessage("Retry", [this](const std::string&) { Retry(); });
  RegisterMessage("NextLevel", [this](const std::string&) { NextLevel(); });
  RegisterMessage("Continue", [this](const std::string&) { Continue(); });
  RegisterMessage("skipButtonClick", [this](const std::string&) { skipButtonClick(); });
  RegisterMessage("skipLevelYesClick", [this](const std::string&) { skipLevelYesClick(); });
  RegisterMessage("skipLevelNoClick", [this](const std::string&) { skipLevelNoClick(); });
  RegisterMessage("RateUSURL", [this](const std::string&) { RateUSURL(); });
  RegisterMessage("NeverShoRateUS", [this](const std::string&) { NeverShoRateUS(); });
  RegisterMessage("closeRateUs", [this](const std::string&) { closeRateUs(); });
}

void GameOverMenuManager::OnEnable() { ResultStep(); }

// The order matters: the race and level number are read before a panel opens, the stars are stored
// before the animation that shows them, and the level's index is kept before an unlock moves
// currentSelectLevel on.
void GameOverMenuManager::ResultStep() {
  starsCount = 0;
  if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->LapCompleteRemove();

  const int cash = engine::Random::Range(500, 1000);
  const int experience = engine::Random::Range(200, 300);
  const bool won = MConstants::isPlayerWin;
  // Read before any result panel starts: the win panel moves the level number on to the next level, whose race
  // (or lack of one) is not the race just run.
  const int levelNumber = MConstants::CurrentLevelNumber;
  const RaceResult race = FinishedRace();
  int gold = 0;
  // A host that refuses the panel's placement calls must not cost the player this run's result.
  try {
    if (won) UIManager::Instance().ShowPanel<WinPanel>();
    else UIManager::Instance().ShowPanel<LostPanel>();
  } catch (const engine::HostCallError& e) {
    // Only the host's own call error is swallowed here; the rewards and the save below still go
    // ahead.
    LogError(std::string("GameOverMenuManager: ") + e.what());
  }
  // Has to follow ShowPanel, because it looks up the panel just opened and does nothing if there
  // is none.
  ShowRacePlace(won, race);
  // The classic screen of the result shows beside the front end's panel: stars and gold, or gold and the skip.
  if (engine::GameObject* ui = WinUI.get()) ui->SetActive(won);
  if (engine::GameObject* ui = FailUI.get()) ui->SetActive(!won);
  if (won) gold = engine::Random::Range(100, 150);
  else if (MConstants::CurrentGameMode == GAME_MODES::FREE) gold = engine::Random::Range(20, 50);

  const std::string goldText = std::to_string(gold);
  if (auto* t = goldReward.get()) t->text = goldText;
  if (auto* t = freeMode.get()) t->text = goldText;

  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (!pdc) {
    LogError("GameOverMenuManager: no save-record controller is live; this run's result is not recorded");
    return;
  }
  PlayerDataSerializeable& data = pdc->playerData;

  // Best stars are kept after a loss too.
  const int stars = Timer::Instance ? Timer::Instance->getStars() : 1;
  // Levels count from 1 and the list from 0, so level 3 is entry 2. A currentSelectLevel of 0
  // gives -1 and falls to the error branch.
  const int index = data.currentSelectLevel - 1;
  if (index >= 0 && index < static_cast<int>(data.StarsList.size())) {
    // The entry can rise but not fall: with 2 stored, a 3-star run writes 3 and a 1-star run
    // leaves 2.
    if (data.StarsList[static_cast<size_t>(index)] < stars) data.StarsList[static_cast<size_t>(index)] = stars;
  } else {
    LogError("GameOverMenuManager: level " + std::to_string(data.currentSelectLevel) + " has no entry among the " +
             std::to_string(data.StarsList.size()) + " star entries of the save record; its stars are not kept");
  }

  lastLevel = index;
  StartCoroutine(StarAnimation());

  // Compared before the unlock changes LastUnlockedLevel. With 4 as the highest, winning level 4
  // unlocks 5, while winning level 2 again unlocks nothing.
  const bool onHighest = levelNumber == data.LastUnlockedLevel;
  if (won && onHighest) {
    data.LastUnlockedLevel += 1;
    data.currentSelectLevel += 1;
  }
  // Tested before this run's gold is added, so 490 gold plus a reward of 30 does not bring up the
  // button on this screen.
  if (engine::GameObject* skip = skipButton.get()) skip->SetActive(data.PlayerGold >= SkipPrice && !won && onHighest);

  data.PlayerGold += gold;
  data.PlayerCash += cash;
  data.xpoints += experience;
  // One save at the end covers the stars, the unlock and all three rewards together.
  pdc->Save();
}

// Returns place 0 of 0 racers when there is nothing to rank; ShowRacePlace takes any count below 2
// as "show nothing".
GameOverMenuManager::RaceResult GameOverMenuManager::FinishedRace() {
  // Only a race the player finished ranks them; alone on the circuit (opponents switched off) there is no field.
  RaceStandings* race = RaceStandings::instance.get();
  if (!race || !race->PlayerFinished() || race->racers() < 2) return {};
  return {race->place(), race->racers()};
}

void GameOverMenuManager::ShowRacePlace(bool won, RaceResult race) {
  if (race.racers < 2) return;
  UIManager& ui = UIManager::Instance();
  if (won) {
    if (WinPanel* panel = ui.GetPanel<WinPanel>()) panel->ShowRacePlace(race.place, race.racers);
  } else if (LostPanel* panel = ui.GetPanel<LostPanel>()) {
    panel->ShowRacePlace(race.place, race.racers);
  }
}

// Runs as a coroutine with starsCount as its cursor, which ResultStep sets back to 0 before
// starting it. An empty starsList ends it after the first wait.
engine::Routine GameOverMenuManager::StarAnimation() {
  co_await engine::WaitForSeconds{1.0f};
  while (starsCount < static_cast<int>(starsList.size())) {
    int best = 0;
    if (PlayerDataController* pdc = PlayerDataController::Instance.get()) {
      const auto& list = pdc->playerData.StarsList;
      // An index outside the list, kept by ResultStep for a level without an entry, leaves best at
      // 0 and draws every star empty.
      if (lastLevel >= 0 && lastLevel < static_cast<int>(list.size())) best = list[static_cast<size_t>(lastLevel)];
    }
    // starsCount is the index of the star being drawn, so a best of 2 fills stars 0 and 1 and
    // leaves star 2 empty.
    const bool earned = starsCount < best;
    const size_t spriteIndex = earned ? 0 : 1;
    if (engine::ui::Image* star = starsList[static_cast<size_t>(starsCount)].get()) {
      if (spriteIndex < starsSpriteList.size()) star->sprite = starsSpriteList[spriteIndex];
      if (earned) {
        // An earned star lands with a little bounce.
        star->transform().localScale(engine::Vector3{1.6f, 1.6f, 1.6f});
        // The bounce takes 0.35 s, shorter than the 0.5 s gap, so it has settled before the next
        // star lands.
        engine::DOScale(star->transform(), 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
      }
    }
    // Counted even when the image reference is empty, otherwise the loop would never get past that
    // slot.
    ++starsCount;
    if (starsCount < static_cast<int>(starsList.size())) co_await engine::WaitForSeconds{0.5f};
  }
}

// Hides both panels, as the callers do not track which one this run opened.
void GameOverMenuManager::CloseResultPanels() {
  UIManager& ui = UIManager::Instance();
  ui.HidePanel<WinPanel>();
  ui.HidePanel<LostPanel>();
}

// Picks the scene by environment and leaves the level number alone, so callers that want another
// level must set it beforehand.
void GameOverMenuManager::Retry() {
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    if (engine::GameObject* overlay = hud->loading.get()) overlay->SetActive(true);
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  // Without a save record the first environment is assumed.
  const int environment = pdc ? pdc->playerData.CurrentEnvironment : 1;
  const std::string* scene = nullptr;
  if (environment == 1) scene = &MConstants::Env_1;
  else if (environment == 2) scene = &MConstants::Env_2;
  else if (environment == 3) scene = &MConstants::Env_3;
  if (!scene) {
    LogError("GameOverMenuManager: environment " + std::to_string(environment) + " has no scene; staying here");
    return;
  }
  // Reached only once a scene has been found; an unknown environment keeps the result panel on
  // screen.
  CloseResultPanels();
  engine::SceneManager::LoadScene(*scene);
}

// Steps forward only while below the highest unlocked level. With 5 unlocked, level 4 leads to 5,
// but level 5 is run again, as is the current level when no save record is live.
void GameOverMenuManager::NextLevel() {
  if (PlayerDataController* pdc = PlayerDataController::Instance.get())
    if (MConstants::CurrentLevelNumber < pdc->playerData.LastUnlockedLevel) MConstants::CurrentLevelNumber += 1;
  Retry();
}

void GameOverMenuManager::Continue() {
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    if (engine::GameObject* overlay = hud->loading.get()) overlay->SetActive(true);
  // Set before the load because the hub's menu reads it on being enabled; being static, it
  // outlives this scene.
  GarageRequest::isGoToGrage = true;
  CloseResultPanels();
  engine::SceneManager::LoadScene("UIScene");
}

void GameOverMenuManager::skipButtonClick() {
  if (engine::GameObject* dialog = SkipUI.get()) dialog->SetActive(true);
}

void GameOverMenuManager::skipLevelNoClick() {
  if (engine::GameObject* dialog = SkipUI.get()) dialog->SetActive(false);
}

// Closes the dialog first, whatever the outcome, then charges, unlocks and restarts. From level 4
// as both selected and highest level, with 620 gold, the player ends with 120 gold, level 5
// unlocked and level 5 starting.
void GameOverMenuManager::skipLevelYesClick() {
  if (engine::GameObject* dialog = SkipUI.get()) dialog->SetActive(false);
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (!pdc) {
    LogError("GameOverMenuManager: no save-record controller is live; the level cannot be skipped");
    return;
  }
  PlayerDataSerializeable& data = pdc->playerData;
  // The dialog only opens with the price in hand; a binding that calls this anyway must not leave debt.
  if (data.PlayerGold < SkipPrice) {
    LogError("GameOverMenuManager: " + std::to_string(data.PlayerGold) + " gold does not pay the skip");
    return;
  }
  data.PlayerGold -= SkipPrice;
  pdc->Save();
  if (MConstants::CurrentLevelNumber == data.LastUnlockedLevel) {
    data.LastUnlockedLevel = MConstants::CurrentLevelNumber + 1;
    data.currentSelectLevel += 1;
  }
  // Must come before Retry, which loads the scene without choosing a level.
  MConstants::CurrentLevelNumber = data.currentSelectLevel;
  Retry();
}

void GameOverMenuManager::RateUSURL() {
  if (PlayerDataController* pdc = PlayerDataController::Instance.get()) pdc->playerData.isRateUSDone = true;
  engine::Application::OpenURL(MConstants::RATE_US);
}

// Sets the same flag as RateUSURL, so refusing and accepting are recorded alike.
void GameOverMenuManager::NeverShoRateUS() {
  if (PlayerDataController* pdc = PlayerDataController::Instance.get()) pdc->playerData.isRateUSDone = true;
}

}  // namespace game
