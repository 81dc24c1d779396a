#include "game/track/race_hud.h"

#include <cmath>
#include <string>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/race_place_hud.h"
#include "game/track/run_figures.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(RaceHud, speedLabel, gatesLabel, lapsBox, lapsLabel, gatesBox, speedBox, minimapBox, keyHint, keyHintSeconds);

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get(); o && o->activeSelf() != on) o->SetActive(on);
}

bool ResultsShown() {
  HudMenuManager* hud = HudMenuManager::instance.get();
  engine::GameObject* menu = hud ? hud->gameOverMenu.get() : nullptr;
  return menu && menu->activeSelf();
}
}  // namespace

void RaceHud::Start() {
  Show(keyHint, false);
  // On a level without gates the lap box moves up into the gates' place.
  if (engine::GameObject* laps = lapsBox.get(); laps && laps->rectTransform())
    if (engine::GameObject* gates = gatesBox.get(); gates && gates->rectTransform()) {
      lapsHome_ = laps->rectTransform()->anchoredPosition;
      gatesHome_ = gates->rectTransform()->anchoredPosition;
    }
  Update();
}

void RaceHud::Update() {
  // Under the results the figures step aside: the result bar and card cover the top and the middle of the screen,
  // and a speed box or a map half hidden under them reads as clutter.
  const bool results = ResultsShown();
  Show(speedBox, !results);
  Show(minimapBox, !results);

  int speed = static_cast<int>(std::lround(std::fabs(run_figures::SpeedKmh())));
  if (speed != shownSpeed_)
    if (engine::ui::Text* t = speedLabel.get()) {
      shownSpeed_ = speed;
      t->text = std::to_string(speed);
    }

  run_figures::GateCount gates = run_figures::Gates();
  Show(gatesBox, gates.total > 0 && !results);
  if ((gates.passed != shownPassed_ || gates.total != shownTotal_))
    if (engine::ui::Text* t = gatesLabel.get()) {
      shownPassed_ = gates.passed, shownTotal_ = gates.total;
      t->text = std::to_string(gates.passed) + "/" + std::to_string(gates.total);
    }

  // In a race the race corner (place and lap) stands under the health bar: the lap is its to show, and the gates
  // box moves down below it.
  RacePlaceHud* corner = RacePlaceHud::instance.get();
  engine::ui::Text* place = corner ? corner->placeText.get() : nullptr;
  const bool race = place && place->gameObject().activeInHierarchy();
  if (engine::GameObject* box = gatesBox.get(); box && box->rectTransform())
    box->rectTransform()->anchoredPosition = race ? gatesHome_ + engine::Vector2{0, -112} : gatesHome_;

  run_figures::LapCount laps = run_figures::Laps();
  Show(lapsBox, laps.lapLevel && !race && !results);
  if (engine::GameObject* box = lapsBox.get(); box && box->rectTransform())
    box->rectTransform()->anchoredPosition = gates.total > 0 ? lapsHome_ : gatesHome_;
  if (laps.lapLevel && (laps.lap != shownLap_ || laps.laps != shownLaps_))
    if (engine::ui::Text* t = lapsLabel.get()) {
      shownLap_ = laps.lap, shownLaps_ = laps.laps;
      t->text = std::to_string(laps.lap) + "/" + std::to_string(laps.laps);
    }

  // The key hint: once per run, from the moment the run starts.
  if (!hintDone_ && MConstants::isGameStarted) {
    hintDone_ = true;
    hintLeft_ = engine::Input::touchLastUsed() ? 0.0f : keyHintSeconds;
  }
  // A pause (or an offer that slows the run) hides the hint and holds its time: it would show through under the
  // dialog, and the player gets the rest of it back when driving resumes.
  const bool held = engine::Time::timeScale() < 0.5f;
  if (hintLeft_ > 0 && !held) {
    hintLeft_ -= engine::Time::unscaledDeltaTime();
    if (engine::Input::touchLastUsed() || MConstants::isGameOver) hintLeft_ = 0;
  }
  Show(keyHint, hintLeft_ > 0 && !held);
}

}  // namespace game
