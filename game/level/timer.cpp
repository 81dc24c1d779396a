#include "game/level/timer.h"

#include <cmath>
#include <cstdio>

#include "game/level/hud_menu_manager.h"
#include "game/level/levels_manager.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(Timer, timerLabel, time, tempTime);

engine::Ref<Timer> Timer::Instance;

void Timer::Awake() { Instance = this; }

void Timer::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

bool Timer::CountsDown(const Level& level) {
  return level.isTimedMission && MConstants::CurrentGameMode == GAME_MODES::LEVEL;
}

void Timer::Start() {
  // The frame that starts the scene already counts, so a 90 s level first shows 01 : 29.
  time = engine::Time::deltaTime();
  LevelsManager* levels = LevelsManager::instance.get();
  Level* level = levels ? levels->CurrentLevel() : nullptr;
  // A clock that will count up starts at what it will count from, not at the level's limit.
  tempTime = (level && CountsDown(*level)) ? level->time - time : time;
  Display();
}

void Timer::FixedUpdate() {
  LevelsManager* levels = LevelsManager::instance.get();
  if (!levels || MConstants::isGameOver || !MConstants::isGameStarted) return;
  Level* level = levels->CurrentLevel();
  time += engine::Time::fixedDeltaTime();
  if (level && CountsDown(*level)) {
    tempTime = level->time - time;
    if (tempTime <= 0) {
      tempTime = 0;
      // Lasting to the end wins a survival level; on any other level the clock beat the player.
      MConstants::isPlayerWin = level->isSurvivalMission;
      Display();
      if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->GameOver();
      else MConstants::isGameOver = true;
      return;
    }
  } else {
    tempTime = time;
  }
  Display();
}

int Timer::getStars() const {
  LevelsManager* levels = LevelsManager::instance.get();
  Level* level = levels ? levels->CurrentLevel() : nullptr;
  if (!level || !(level->time > 0)) return 1;  // no limit to measure against: the smallest reward
  const float percentLeft = (level->time - time) / level->time * 100.0f;
  if (percentLeft >= 30.0f) return 3;
  if (percentLeft >= 15.0f) return 2;
  return 1;
}

void Timer::resetTime() { time = 0; }

std::string Timer::Format(float seconds) { return Format(static_cast<int>(seconds / 60.0f), Seconds(seconds)); }

int Timer::Seconds(float seconds) { return static_cast<int>(std::fmod(seconds, 60.0f)); }

std::string Timer::Format(int minutes, int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d : %02d", minutes, seconds);
  return buf;
}

void Timer::Display() {
  engine::ui::Text* label = timerLabel.get();
  if (!label) return;
  // Shown every physics step, but it reads differently once a second: the text is made again only then (or when
  // something else wrote the label).
  const int minutes = static_cast<int>(tempTime / 60.0f), secs = Seconds(tempTime);
  if (minutes == shownMinutes_ && secs == shownSeconds_ && label->text == shown_) return;
  shown_ = Format(minutes, secs);
  shownMinutes_ = minutes;
  shownSeconds_ = secs;
  label->text = shown_;
}

}  // namespace game
