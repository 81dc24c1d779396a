// Vaulter — LevelAutopilot: the built-in driver of `--autoplay`, taking the player's car through a level.
//
// It lays a line of targets along the level's road (every few metres, to the side of the swinging bars that stays
// clear) with every gate's checkpoint target on it in its place, and hands it to the vehicle kit's Autopilot, which
// drives with the inputs a player has. So the line always leads on to the checkpoint controller's current target:
// after a fall the car stands on the last gate's respawn point and the driver picks the line up from there; after a
// car swap it drives the new car. It asks for the
// speed a jump needs on the run-up to each ramp, for care on narrow beams, and for a steady pace over moving
// platforms (short hops from deck to deck, not one long flight).
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"

namespace game {

class TrackBuilder;

class LevelAutopilot : public engine::Component {
 public:
  /// Metres between the targets it lays along the road.
  float spacing = 9.0f;
  /// km/h on open road.
  float cruiseSpeed = 105.0f;
  /// km/h across narrow beams.
  float beamSpeed = 48.0f;
  /// km/h over a gap hopped on moving platforms, and on its run-up.
  float platformSpeed = 72.0f;

  /// Takes over the player's car on the active level's track. False when there is no built track or no car.
  bool Engage();
  void Release();
  bool engaged() const { return engaged_; }

  /// The kit's driver doing the steering.
  engine::Autopilot* driver() const { return driver_.get(); }
  engine::CarController* car() const;
  /// How many times it picked the line up again after the car was put back (falls) or changed (swaps).
  int rejoins() const { return rejoins_; }
  /// Where along the track (metres) it picked the line up each time, for messages: "212 m (fall), 430 m (swap)".
  std::string RejoinsText() const { return rejoinLog_; }
  /// The km/h it plans to leave the lip of the ramp of segment `segment` at (0 when that is not a ramp).
  float JumpSpeed(int segment) const;

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void LayLine();
  void JoinAt(float distance);
  float DistanceOf(engine::Vector3 worldPosition) const;

  engine::Ref<TrackBuilder> track_;
  engine::Ref<engine::Autopilot> driver_;
  engine::Ref<engine::GameObject> line_;
  std::vector<engine::Ref<engine::Transform>> targets_;
  std::vector<float> distances_, speeds_;
  engine::Ref<engine::CarController> car_;
  engine::Vector3 lastPosition_;
  bool engaged_ = false;
  int rejoins_ = 0;
  std::string rejoinLog_;
  float lapLength_ = 0;
  size_t joinedAt_ = 0;  // index in targets_ of the driver's first target
};

}  // namespace game
