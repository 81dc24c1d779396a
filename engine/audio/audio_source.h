// Vaulter engine — audio sources: components that play clips.
//
// A source plays one clip at a time (Play, Stop, Pause, UnPause) plus any number of overlapping one-shots
// (PlayOneShot). Its settings are public fields, read again every frame, so a volume or pitch change applies at once:
//   volume 0 … 1, pitch 0 … 3 (playback speed), loop, mute, playOnAwake (plays when enabled), and for sounds in the
//   world spatialBlend (0 = flat, 1 = fully placed), minDistance (full volume inside it) and maxDistance (no further
//   fading beyond it; the volume falls as minDistance / distance in between).
// isPlaying() and time() follow real time on every device, the null one included, so game logic that waits for a
// clip to end behaves the same with and without sound. Disabling a source or destroying its object stops it, and
// cuts off its one-shots.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;

  AudioSource();
  ~AudioSource() override;

  /// Plays `clip` from the start (restarting it if it plays). Nothing happens without a clip; a disabled source
  /// warns and stays silent.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `oneShot` once at volume × volumeScale, over whatever else this source plays.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  /// The clip is playing (not paused, not ended).
  bool isPlaying() const { return state_ == State::Playing; }
  /// Position in the clip, in seconds.
  float time() const { return static_cast<float>(time_); }
  void time(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  /// Moves the playback clock by `realSeconds` (the audio system does it once a frame).
  void AdvanceClock(double realSeconds);
  void StopVoices();

  State state_ = State::Stopped;
  double time_ = 0;
  uint32_t voice_ = 0;  // the main clip's voice, 0 when none
  uint32_t group_;      // this source's voices in the mixer
  std::shared_ptr<AudioClip> playing_;
  bool registered_ = false;
  // What the mixer was last told, so that only changes are sent.
  float sentLeft_ = -1, sentRight_ = -1, sentPitch_ = -1;
  bool sentLoop_ = false;
};

}  // namespace engine
