/*
 * Publishes the scene's controller through a static reference and plays the gate sound, reading
 * the sound setting at each play.
 */
#include "game/level/check_point_controller.h"

#include "game/ui/bk_music.h"

namespace game {

REFLECT(CheckPointController, targetCheckPoint, pickAudioSource, resetPoint);

engine::Ref<CheckPointController> CheckPointController::instance;

void CheckPointController::Awake() { instance = this; }

void CheckPointController::OnDestroy() {
  // Only the current holder clears the reference, so a replaced controller destroyed late leaves
  // its successor in place.
  if (instance.get() == this) instance.reset();
}

void CheckPointController::PlayPick() {
  engine::AudioSource* source = pickAudioSource.get();
  if (!source) return;
  if (BKMusic* music = BKMusic::instance.get()) source->mute = music->SoundValue() <= 0;
  source->Play();
}

}  // namespace game
