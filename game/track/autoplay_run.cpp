/*
 * Plays levels by itself through one persistent driver component that the engine's frame loop
 * updates. The driver starts each run and hands the car to a LevelAutopilot, while
 * RunLevelAutoplay pumps frames and watches for the end. The two sides never call each other: they
 * meet in shared state such as MConstants and the loaded scene's objects.
 * ReviveOffer::builtInDriverPlays is switched together with driverInstance.
 */
#include "game/track/autoplay_run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "game/level/levels_manager.h"
#include "game/level/race_standings.h"
#include "game/level/ready_to_go.h"
#include "game/level/revive_offer.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"
#include "game/track/level_autopilot.h"
#include "game/track/track_builder.h"

namespace game {

REFLECT(AutoplayDriver, readSeconds);

namespace {
constexpr const char* kGameplayScene = "Vaulter_Levels";
engine::Ref<AutoplayDriver> driverInstance;
}  // namespace

// Mode and level number are set before the load so that the new scene finds them. Free mode leaves
// CurrentLevelNumber as it was.
bool StartLevel(int level) {
  if (level <= 0) {
    MConstants::CurrentGameMode = GAME_MODES::FREE;
  } else {
    MConstants::CurrentGameMode = GAME_MODES::LEVEL;
    MConstants::CurrentLevelNumber = level;
  }
  return engine::SceneManager::LoadScene(kGameplayScene);
}

void EnableAutoplay() {
  if (driverInstance) return;
  engine::GameObject* g = engine::GameObject::Create("AutoplayDriver");
  // Runs begin with a scene load, which would otherwise take the driver away.
  engine::DontDestroyOnLoad(g);
  driverInstance = g->AddComponent<AutoplayDriver>();
  ReviveOffer::builtInDriverPlays = true;
}

void DisableAutoplay() {
  if (AutoplayDriver* d = driverInstance.get()) engine::Destroy(&d->gameObject());
  driverInstance.reset();
  ReviveOffer::builtInDriverPlays = false;
  // The car goes back to the player at once.
  for (LevelAutopilot* pilot : engine::Objects::FindObjectsOfType<LevelAutopilot>(true)) {
    pilot->Release();
    engine::Destroy(&pilot->gameObject());
  }
}

bool AutoplayEnabled() { return static_cast<bool>(driverInstance); }

bool AutoplayDriver::driving() const {
  // The cast holds because Update stores nothing but a LevelAutopilot in autopilot_.
  auto* a = static_cast<LevelAutopilot*>(autopilot_.get());
  return a && a->engaged();
}

void AutoplayDriver::Update() {
  const int scene = engine::SceneManager::GetActiveScene().handle;
  // Every level loads under the same scene name, so the handle is what tells one run from the
  // next.
  if (scene != scene_) {
    // A new gameplay scene (a retry, the next level): start over.
    scene_ = scene;
    panelSeen_ = -1;
    autopilot_.reset();
  }
  if (autopilot_ || MConstants::isGameOver || !TrackBuilder::Active()) return;
  ReadyToGO* ready = engine::Objects::FindObjectOfType<ReadyToGO>();
  if (ready && !ready->released()) {
    // The mission panel is up: read it for a moment, then press start like a player would.
    engine::GameObject* panel = ready->MissionInfo.get();
    if (panel && panel->activeInHierarchy()) {
      // Unscaled time keeps the wait running even if game time is paused. With readSeconds at 1.5,
      // a panel first seen at 10.0 is started on the first frame at or after 11.5; -1 means not
      // seen yet.
      if (panelSeen_ < 0) panelSeen_ = engine::Time::unscaledTime();
      if (engine::Time::unscaledTime() - panelSeen_ >= readSeconds) ready->StartGame();
    }
    return;
  }
  engine::GameObject* g = engine::GameObject::Create("LevelAutopilot");
  auto* pilot = g->AddComponent<LevelAutopilot>();
  if (!pilot->Engage()) {
    engine::Destroy(g);  // no car to drive yet: try again next frame
    return;
  }
  // Stored only once Engage succeeded; from here Update returns early until the scene changes.
  autopilot_ = pilot;
}

// Any run that was not won reads "loss", including one stopped by the time guard.
std::string LevelRunResult::Json() const {
  char buf[240];
  std::snprintf(buf, sizeof buf, "{\"level\":%d,\"result\":\"%s\",\"time\":%.2f,\"stars\":%d,\"ratio\":%.1f", level,
                win ? "win" : "loss", time, stars, ratio);
  std::string out = buf;
  if (opponents > 0) out += ",\"opponents\":" + std::to_string(opponents) + ",\"place\":" + std::to_string(place);
  return out + "}";
}

LevelRunResult RunLevelAutoplay(engine::Runtime& runtime, int level, double maxSeconds, double frameSeconds) {
  LevelRunResult r;
  r.level = level;
  EnableAutoplay();
  // A refused load returns the defaults with only the level filled in; autoplay stays enabled.
  if (!StartLevel(level)) return r;
  // Let the scene load and the HUD clear the last run's flags before watching for the end. The ratio is that of
  // the run itself, from the first frame of the loaded level.
  for (int i = 0; i < 600 && (engine::SceneManager::GetActiveScene().name != kGameplayScene || !Timer::Instance); ++i)
    runtime.RunFrame(frameSeconds);
  // Both clocks start after the loading frames, so these count neither towards the ratio nor
  // towards maxSeconds.
  const auto wallStart = std::chrono::steady_clock::now();
  const double gameStart = engine::Time::time();
  while (engine::Time::time() - gameStart < maxSeconds) {
    runtime.RunFrame(frameSeconds);
    if (MConstants::isGameOver) {
      r.ended = true;
      break;
    }
  }
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  r.simulatedSeconds = engine::Time::time() - gameStart;
  r.ratio = r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0;
  // isPlayerWin counts only for a run that ended, so a timed-out run cannot be a win.
  r.win = r.ended && MConstants::isPlayerWin;
  // The figures are read from the live scene's objects, so this must come before another level is
  // loaded.
  if (Timer* t = Timer::Instance.get()) {
    r.time = t->time;
    r.stars = t->getStars();
  }
  if (auto* pilot = engine::Objects::FindObjectOfType<LevelAutopilot>()) r.rejoins = pilot->rejoins();
  if (RaceStandings* race = RaceStandings::instance.get()) {
    r.opponents = static_cast<int>(race->opponents().size());
    if (LevelsManager* levels = LevelsManager::instance.get()) r.place = levels->PlayerPosition;
  }
  return r;
}

int RunLevelAutoplayHeadless(engine::Runtime& runtime, int level, std::ostream& out, double maxSeconds) {
  LevelRunResult r = RunLevelAutoplay(runtime, level, maxSeconds);
  out << r.Json() << std::endl;
  return r.win ? 0 : 1;
}

}  // namespace game
