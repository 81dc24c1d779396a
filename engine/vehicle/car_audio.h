// Vaulter engine — the sounds of a car: an engine note that follows the revs, tyres that squeal when they slide, and a
// thump when the car lands after a jump.
//
// On the car's root next to its CarController, with two looping sources (engine, tyres) and one for one-shots. The
// sources are placed in the world, so an opponent's engine fades with distance; all of it follows the game's sound
// setting (`soundSetting`, which the game points at its own) and stays below the music. A car that is not driven (a
// parked car, a car before its start) idles quietly.
#pragma once

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace engine {

class CarAudio : public Component {
 public:
  /// The game's sound volume, 0 … 1 (unset: full).
  static inline std::function<float()> soundSetting;

  Ref<AudioSource> engineSource;
  Ref<AudioSource> tyreSource;
  Ref<AudioSource> impactSource;
  /// The landing thump.
  std::shared_ptr<AudioClip> landClip;
  /// Pitch of the engine loop at idle and at full revs.
  float idlePitch = 0.8f, topPitch = 2.0f;
  float engineVolume = 0.35f;
  float tyreVolume = 0.45f;
  /// Sideways slip at which the squeal starts and reaches full volume.
  float slipStart = 0.18f, slipFull = 0.45f;
  /// Shortest time in the air that lands with a thump, seconds.
  float airTimeForThump = 0.35f;

  void Start() override;
  void Update() override;

  /// The figures the sounds follow this frame (tests read them): engine pitch and volume, squeal volume.
  float enginePitchNow() const { return pitch_; }
  float engineVolumeNow() const { return engineLevel_; }
  float squealNow() const { return squeal_; }
  /// Landings that thumped so far.
  int landings() const { return landings_; }

 private:
  float pitch_ = 1, engineLevel_ = 0, squeal_ = 0, airTime_ = 0;
  bool wasAirborne_ = false;
  int landings_ = 0;
};

}  // namespace engine
