// Vaulter — RaceStandings: who leads a race against the opponents, for the HUD and the level end.
//
// Every racer's progress is counted from the lap line in laps: the laps it has completed plus how far round the
// current lap it is, measured along the opponents' loop of waypoints. The opponents count their own waypoints and
// laps (TavikSmartAICar); the player's car is followed along the same loop here, its laps being the lap line's count
// (LevelsManager.PlayerLaps: the first crossing starts lap 1, so the player starts before the line). An opponent
// that has finished is ahead of a player who has not; once the player has finished, the place is the one the line
// gave (LevelsManager.PlayerPosition).
#pragma once

#include <utility>
#include <vector>

#include "engine/core/core.h"

namespace game {

class Level;
class TavikSmartAICar;
class TavikWaypointsContainer;

class RaceStandings : public engine::Component {
 public:
  static engine::Ref<RaceStandings> instance;

  /// The loop progress is measured along.
  engine::Ref<TavikWaypointsContainer> waypoints;

  /// The player's place now: 1 … opponents + 1.
  int place() const;
  /// Racers in the race: the player and the opponents released or waiting on the grid.
  int racers() const;
  /// The lap the player is on (1 … laps) and the laps of the race.
  int playerLap() const;
  int laps() const;
  /// The opponents of the level being played, in release order.
  std::vector<TavikSmartAICar*> opponents() const;
  /// An opponent's place among all racers (1 = leading).
  int PlaceOf(const TavikSmartAICar* car) const;
  /// Progress in laps from the lap line (see above).
  float ProgressOf(const TavikSmartAICar& car) const;
  /// The player's progress; −1 until the player's car is on the loop.
  float playerProgress() const;
  /// The player has crossed the line for the last time (place() is then the finishing place).
  bool PlayerFinished() const;
  /// The waypoint the player's car is heading for.
  int playerWaypoint() const { return playerWaypoint_; }

  /// Picks up the player's car and the waypoint ahead of it.
  void Reset();

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  float Progress(int lapsDone, int waypoint, engine::Vector3 at) const;
  int playerWaypoint_ = -1;
  /// The car's driver, remembered (the HUD asks for every opponent every frame).
  TavikSmartAICar* DriverOf(engine::GameObject& car) const;
  mutable engine::Ref<Level> raced_;  // the level this stands under
  mutable std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<TavikSmartAICar>>> drivers_;
};

}  // namespace game
