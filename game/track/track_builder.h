// Vaulter — TrackBuilder: turns a level file into the level's track, on the level's object.
//
// Each Level object of the gameplay scene carries one TrackBuilder naming its file ("levels/level3"). When the
// level object first becomes active (LevelsManager turns on the level being played) the builder reads the file and
// builds, under the level's "Track" child: the road ribbon with its colliders, the gates, pick-ups, ramp cameras, car
// swaps, swinging bars, moving platforms, the catch zones under the track, the decorations, and the story camera. It
// moves the level's start point to the start of the road and gives the Level its time rule. Every time the level is
// switched on it sets the scene's look (sky, fog, ambient light, sun).
//
// A broken level file is logged with the file and the key, and nothing of that level is built; a prefab that is
// missing is logged by name, and the rest of the level still builds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/ai/tavik_waypoints_container.h"
#include "game/track/track_data.h"
#include "game/track/track_path.h"

namespace game {

/// The prefabs of the gameplay scene that a track places (resource paths under assets/).
struct TrackPrefabs {
  std::string gate = "Level/CheckPointGate";
  std::string finish = "Level/FinishGate";
  std::string healthKit = "Level/HealthKit";
  std::string rampTrigger = "Level/RampTrigger";
  std::string switcher = "Level/VehicleSwitcher";
  std::string celebration = "Level/FinishCelebration";
  std::string startBanner = "Level/StartBanner";
  /// A lap level's line: the validating gate (with its hurdle), then the barrier, then the line itself.
  std::string lapValidatingGate = "Level/LapValidatingGate";
  std::string lapBarrier = "Level/LapBarrier";
  std::string lapLine = "Level/LapLine";
  std::string swingingBar = "Level/Rotator";
  std::string movingPlatform = "Level/MovingPlatform";
  std::string rain = "Level/Rain";
  std::string weather = "Level/Weather";
  std::string catchZone = "Level/LostCollider";
  /// The place and lap corner of the HUD on raced levels.
  std::string raceHud = "Level/RaceHUD";
};

class TrackBuilder : public engine::Component {
 public:
  static inline TrackPrefabs prefabs;

  /// Resource path of the level file, without ".json" ("levels/level1").
  std::string levelFile;

  /// Builds the track the first time the level turns on.
  void Awake() override;
  /// Sets the scene's sky, fog, ambient light and sun to the level's.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Reads the file and builds everything (Awake calls it once). False, with the reason logged and kept in error(),
  /// when the file is broken.
  bool Build();
  /// Builds from a level already read (tests, tools). False when this builder has built before.
  bool BuildFrom(TrackData data);
  bool built() const { return built_; }
  const std::string& error() const { return error_; }

  /// The level's data and centre line (valid once built).
  const TrackData* data() const { return data_ ? &*data_ : nullptr; }
  const TrackPath& path() const { return path_; }
  /// The track's space: the centre line's coordinates are local to this transform.
  engine::Transform* trackRoot() const { return root_.get() ? &root_->transform() : nullptr; }
  /// A point of the centre line in world space.
  engine::Vector3 WorldPoint(engine::Vector3 trackPoint) const;
  engine::Vector3 WorldDirection(engine::Vector3 trackDirection) const;

  /// The gate objects in driving order (the last is the finish), and the distance along the track of each.
  const std::vector<engine::Ref<engine::GameObject>>& gates() const { return gates_; }
  const std::vector<float>& gateDistances() const { return gateDistances_; }
  /// Catch-zone boxes in the track's space (centre, size), for the fairness checks.
  struct CatchBox {
    engine::Vector3 center, size;
  };
  const std::vector<CatchBox>& catchBoxes() const { return catchBoxes_; }
  /// Metres along the track of each swinging bar, and which side of the road stays clear of it (+1 right, −1 left).
  struct Hazard {
    float distance;
    float clearSide;
  };
  const std::vector<Hazard>& hazards() const { return hazards_; }

  /// Puts an opponent car on the race's grid at `slot` (two abreast from just past the lap line) and gives it the
  /// race's loop and its target. False when the level is not raced or the object is no opponent.
  bool JoinRace(engine::GameObject* car, int slot);

  /// The builder of the level being played: the enabled one that has built its track; nullptr when none.
  static TrackBuilder* Active();

  /// The mission description in the current language, empty when the level has none.
  std::string MissionText() const;
  std::string Title() const;

 private:
  void BuildRoad();
  void BuildCatchZones();
  void PlaceStart();
  void ApplyRules();
  void ApplyLook();
  void BuildDecor();
  void BuildStoryCamera();
  void PlaceGates();
  void PlaceLapLine();
  void PlacePickups();
  void PlaceRamps();
  void PlaceSwaps();
  void PlaceObstacles();
  void PlacePlatforms();
  void PlaceWeather();
  void PlaceStartBanner();
  void PlaceRace();
  void PlaceSkidmarks();
  /// Metres along the track of the lap line (0 without one).
  float LapLineDistance() const;
  /// The frame at a distance, wrapped round a circuit.
  RoadFrame FrameAround(float distance) const;
  /// A prefab instance under the track at a pose; nullptr (logged with the prefab's name) when it is missing.
  engine::GameObject* Place(const std::string& prefab, const RoadFrame& at, const std::string& name);

  std::optional<TrackData> data_;
  TrackPath path_;
  engine::Ref<engine::GameObject> root_;
  std::vector<engine::Ref<engine::GameObject>> gates_;
  std::vector<float> gateDistances_;
  std::vector<CatchBox> catchBoxes_;
  std::vector<Hazard> hazards_;
  engine::Ref<TavikWaypointsContainer> raceLoop_;
  engine::Ref<engine::GameObject> raceTargets_;
  bool built_ = false;
  bool tried_ = false;
  std::string error_;
};

}  // namespace game
