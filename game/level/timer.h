// Vaulter — the race clock: counts the run's time every physics step, shows it on the HUD and ends timed levels.
//
// Timed levels (in level mode) show the time left and end when it reaches zero: a survival level is won by lasting
// that long, any other timed level is lost. Untimed levels, and every level in free mode, show the time driven.
// The clock is frozen until the run is released (MConstants::isGameStarted) and after it ends (isGameOver); since it
// runs on physics steps it also stops while the game is paused. The time left at the end turns into 1 to 3 stars.
// One Timer lives per gameplay scene, reached through Timer::Instance.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class Level;

class Timer : public engine::Component {
 public:
  static engine::Ref<Timer> Instance;

  /// The HUD label showing the time.
  engine::Ref<engine::ui::Text> timerLabel;
  /// Seconds driven in this run.
  float time = 0;
  /// What the label shows: time left on timed levels, time driven otherwise.
  float tempTime = 0;

  /// 3 with at least 30 % of the level's time left, 2 with at least 15 %, else 1.
  int getStars() const;
  /// The run's clock back to zero (a revived run gets the full time again).
  void resetTime();

  /// "mm : ss" for a number of seconds (75.4 → "01 : 15").
  static std::string Format(float seconds);

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  /// Counts down (timed level in level mode) rather than up.
  static bool CountsDown(const Level& level);
  static int Seconds(float seconds);
  static std::string Format(int minutes, int seconds);
  void Display();

  // What the label was last given.
  std::string shown_;
  int shownMinutes_ = -1, shownSeconds_ = -1;
};

}  // namespace game
