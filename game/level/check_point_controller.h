// Vaulter — the chain of checkpoint gates of the running level: where the arrow points, where a fallen car goes back
// to, and the sound of a gate passed.
//
// The spawner sets the reset point to the level's start point; each gate passed moves it to that gate's target.
// One controller lives per gameplay scene, reached through CheckPointController::instance.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game {

class CheckPointController : public engine::Component {
 public:
  static engine::Ref<CheckPointController> instance;

  /// What the direction arrow points at (the next gate's target).
  engine::Ref<engine::GameObject> targetCheckPoint;
  /// Played when a gate is passed.
  engine::Ref<engine::AudioSource> pickAudioSource;
  /// Where a fallen car is put back (position and rotation, the car one unit above it).
  engine::Ref<engine::GameObject> resetPoint;

  /// Plays the gate sound (silent while the sound setting is off).
  void PlayPick();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
