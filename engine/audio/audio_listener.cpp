/*
 * Passes the master volume to the current audio system and lists enabled listeners there;
 * disabling copes with a system that is already gone.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

REFLECT(AudioListener);

float AudioListener::volume() { return AudioSystem::Current().masterVolume(); }
void AudioListener::volume(float v) { AudioSystem::Current().masterVolume(v); }

void AudioListener::OnEnable() { AudioSystem::Current().Register(*this); }
void AudioListener::OnDisable() {
  if (AudioSystem* sys = AudioSystem::CurrentOrNull()) sys->Unregister(*this);
}

}  // namespace engine
