#include "game/level/race_standings.h"

#include <algorithm>

#include "engine/vehicle/car_controller.h"
#include "game/ai/tavik_smart_ai_car.h"
#include "game/ai/tavik_waypoints_container.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/level/player_car_spawner.h"

namespace game {

REFLECT(RaceStandings, waypoints);

engine::Ref<RaceStandings> RaceStandings::instance;

namespace {
engine::CarController* PlayerCar() {
  PlayerCarSpawner* spawner = PlayerCarSpawner::instance.get();
  return spawner ? spawner->playerCar.get() : nullptr;
}

// The waypoint nearest `at`, then the next one if that one lies behind (the one the racer heads for).
int WaypointAhead(const TavikWaypointsContainer& loop, engine::Vector3 at) {
  const int n = loop.count();
  int best = 0;
  float bestD = 1e30f;
  for (int i = 0; i < n; ++i) {
    const float d = (loop.Point(i) - at).sqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  const engine::Vector3 along = loop.Point(best + 1) - loop.Point(best);
  if (engine::Vector3::Dot(at - loop.Point(best), along) > 0) best = (best + 1) % n;
  return best;
}
}  // namespace

void RaceStandings::Awake() { instance = this; }

void RaceStandings::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

std::vector<TavikSmartAICar*> RaceStandings::opponents() const {
  std::vector<TavikSmartAICar*> out;
  // The level it stands under is the one raced: a won race's panel moves the level number on to the next level
  // while the scene still shows this one. Found once: the HUD asks several times a frame.
  if (!raced_) raced_ = GetComponentInParent<Level>();
  Level* level = raced_.get();
  if (!level) {
    LevelsManager* levels = LevelsManager::instance.get();
    level = levels ? levels->CurrentLevel() : nullptr;
  }
  if (!level) return out;
  for (auto& g : level->smartCarList)
    if (engine::GameObject* car = g.get(); car && car->activeInHierarchy())
      if (auto* ai = DriverOf(*car)) out.push_back(ai);
  return out;
}

TavikSmartAICar* RaceStandings::DriverOf(engine::GameObject& car) const {
  for (auto& [object, driver] : drivers_)
    if (object.get() == &car) {
      TavikSmartAICar* ai = driver.get();
      if (ai && &ai->gameObject() == &car && !ai->destroyRequested()) return ai;
      ai = car.GetComponent<TavikSmartAICar>();
      driver = ai;
      return ai;
    }
  TavikSmartAICar* ai = car.GetComponent<TavikSmartAICar>();
  drivers_.emplace_back(&car, ai);
  return ai;
}

int RaceStandings::racers() const { return static_cast<int>(opponents().size()) + 1; }

int RaceStandings::laps() const {
  LevelsManager* levels = LevelsManager::instance.get();
  return levels ? levels->currentLevelsNumbersOfLaps : 0;
}

int RaceStandings::playerLap() const {
  LevelsManager* levels = LevelsManager::instance.get();
  return levels ? std::clamp(levels->PlayerLaps, 1, std::max(1, laps())) : 1;
}

bool RaceStandings::PlayerFinished() const {
  LevelsManager* levels = LevelsManager::instance.get();
  return levels && levels->PlayerLaps > levels->currentLevelsNumbersOfLaps;
}

float RaceStandings::Progress(int lapsDone, int waypoint, engine::Vector3 at) const {
  TavikWaypointsContainer* loop = waypoints.get();
  if (!loop || loop->count() == 0) return static_cast<float>(lapsDone);
  const int n = loop->count();
  // Between the previous waypoint and the one ahead, by distance.
  const engine::Vector3 a = loop->Point(waypoint - 1), b = loop->Point(waypoint);
  const float span = (b - a).magnitude();
  const float part = span > 0 ? engine::Mathf::Clamp01(1.0f - (b - at).magnitude() / span) : 0.0f;
  // Waypoint 0 is the first after the line: heading for it means the lap is nearly done.
  const int passed = waypoint == 0 ? n - 1 : waypoint - 1;
  return static_cast<float>(lapsDone) + (static_cast<float>(passed) + part) / static_cast<float>(n);
}

float RaceStandings::ProgressOf(const TavikSmartAICar& car) const {
  // Finished cars are ranked by when they finished: far ahead, earlier ones first.
  if (car.currentLap > laps()) return 1000.0f - car.endTime * 1e-3f;
  // Waiting on the grid, past the line: at the very start of its first lap.
  if (!car.enabled()) return static_cast<float>(car.currentLap - 1);
  return Progress(car.currentLap - 1, car.currentWaypoint, car.transform().position());
}

float RaceStandings::playerProgress() const {
  engine::CarController* car = PlayerCar();
  LevelsManager* levels = LevelsManager::instance.get();
  if (!car || !levels || playerWaypoint_ < 0) return -1.0f;
  return Progress(levels->PlayerLaps - 1, playerWaypoint_, car->transform().position());
}

int RaceStandings::PlaceOf(const TavikSmartAICar* car) const {
  if (!car) return 0;
  const float mine = ProgressOf(*car);
  int ahead = 0;
  bool before = true;  // side by side (on the grid), the car earlier in the list is ahead
  for (TavikSmartAICar* other : opponents()) {
    if (other == car) {
      before = false;
      continue;
    }
    const float theirs = ProgressOf(*other);
    if (theirs > mine || (theirs == mine && before)) ++ahead;
  }
  const bool playerAhead = PlayerFinished() ? true : playerProgress() > mine;
  return ahead + (playerAhead ? 1 : 0) + 1;
}

void RaceStandings::Reset() {
  playerWaypoint_ = -1;
  engine::CarController* car = PlayerCar();
  TavikWaypointsContainer* loop = waypoints.get();
  if (car && loop && loop->count() > 1) playerWaypoint_ = WaypointAhead(*loop, car->transform().position());
}

int RaceStandings::place() const {
  LevelsManager* levels = LevelsManager::instance.get();
  if (PlayerFinished() && levels->PlayerPosition > 0) return levels->PlayerPosition;
  const float mine = playerProgress();
  int ahead = 0;
  for (TavikSmartAICar* other : opponents())
    if (ProgressOf(*other) > mine) ++ahead;
  return ahead + 1;
}

void RaceStandings::FixedUpdate() {
  if (PlayerFinished()) return;
  TavikWaypointsContainer* loop = waypoints.get();
  engine::CarController* car = PlayerCar();
  if (!loop || loop->count() < 2 || !car) return;
  const engine::Vector3 at = car->transform().position();
  // Put back after a fall or moved by a car swap: pick the loop up where the car now is.
  if (playerWaypoint_ < 0 || (loop->Point(playerWaypoint_) - at).magnitude() > 80.0f) Reset();
  engine::Vector3 next = loop->Point(playerWaypoint_);
  next.y = at.y;
  // The same pass rule the opponents count their waypoints with.
  if ((next - at).magnitude() < 20.0f) playerWaypoint_ = (playerWaypoint_ + 1) % loop->count();
}

}  // namespace game
