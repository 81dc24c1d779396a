// Vaulter — `--level N --autoplay`: the built-in driver playing a level of the gameplay scene.
//
// The driver behaves like a player who does not read: on a level with a mission panel it presses the panel's start
// control after a moment, then it drives the car through the gates with the level autopilot (the inputs a player
// has) until the run ends. In a window it simply plays; headless, the run goes as fast as the machine allows and
// ends with one JSON line:
//   {"level":3,"result":"win","time":52.41,"stars":3,"ratio":812.5}
// and on a race against opponents also how many there were and the player's finishing place:
//   {"level":9,"result":"win","time":91.9,"stars":3,"ratio":610.2,"opponents":4,"place":1}
// (time: the race clock's seconds driven; stars as the level-end menu counts them; ratio: simulated seconds per
// wall-clock second).
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/core.h"

namespace game {

/// Opens the gameplay scene on level `level` (1 … 15) in level mode, or on the free-drive level for 0.
bool StartLevel(int level);

/// Keeps a driver alive across scene loads that takes over every run of the gameplay scene (window and scripts).
void EnableAutoplay();
void DisableAutoplay();
bool AutoplayEnabled();

/// The driver itself: waits for the run's release (starting it from the mission panel if there is one), then
/// engages the level autopilot on the player's car.
class AutoplayDriver : public engine::Component {
 public:
  /// Seconds it "reads" the mission panel before pressing start.
  float readSeconds = 1.5f;
  void Update() override;
  bool driving() const;

 private:
  engine::Ref<engine::Component> autopilot_;
  float panelSeen_ = -1;
  int scene_ = 0;
};

/// What an autoplay run of one level did.
struct LevelRunResult {
  int level = 0;
  bool ended = false;       // the run ended (win or loss) before the time guard
  bool win = false;
  double time = 0;          // the race clock's seconds driven
  int stars = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  double ratio = 0;         // simulated seconds per wall second
  int rejoins = 0;          // times the driver picked its line up again (falls, car swaps)
  int opponents = 0;        // opponents raced (0: not a race)
  int place = 0;            // the player's finishing place in a race (0: not a race, or not finished)
  /// {"level":N,"result":"win"|"loss","time":..,"stars":..,"ratio":..}, with "opponents":K,"place":P on races
  std::string Json() const;
};

/// Loads level `level` and drives it on `runtime` until the run ends or `maxSeconds` of game time pass, in frames
/// of `frameSeconds` of simulated time.
LevelRunResult RunLevelAutoplay(engine::Runtime& runtime, int level, double maxSeconds = 600.0,
                                double frameSeconds = 1.0 / 30.0);
/// RunLevelAutoplay, then prints Json() as one line to `out`. Returns 0 for a win, 1 otherwise (the exit status of
/// `vaulter --headless --level N --autoplay`).
int RunLevelAutoplayHeadless(engine::Runtime& runtime, int level, std::ostream& out, double maxSeconds = 600.0);

}  // namespace game
