/*
 * Turns play, pause and seek calls on a component into mixer commands, while state_ and time_
 * follow a clock kept here and are not read back from the mixer. The main clip has a voice id of
 * its own for pausing, seeking and restarting; one-shots share only the group, through which they
 * are stopped and get volume and pitch changes. playing_ holds the clip that was started, so
 * assigning another to clip changes nothing until the next Play.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"

namespace engine {

REFLECT(AudioSource, clip, volume, pitch, loop, mute, playOnAwake, spatialBlend, minDistance, maxDistance);

namespace {
uint32_t g_nextGroup = 1;

// The mixer limits pitch the same way, so clock and voice run at one speed; a NaN let through here
// would stick in time_.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, Mixer::kMaxPitch) : 1.0f; }
}  // namespace

AudioSource::AudioSource() : group_(g_nextGroup++) {}

AudioSource::~AudioSource() {
  if (!registered_) return;
  if (AudioSystem* sys = AudioSystem::CurrentOrNull()) {
    sys->mixer().StopGroup(group_);
    sys->Unregister(*this);
  }
}

void AudioSource::OnEnable() {
  AudioSystem::Current().Register(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  StopVoices();
  if (AudioSystem* sys = AudioSystem::CurrentOrNull()) sys->Unregister(*this);
}

void AudioSource::OnDestroy() { StopVoices(); }

void AudioSource::StopVoices() {
  state_ = State::Stopped;
  time_ = 0;
  voice_ = 0;
  playing_.reset();
  // Sent even when the main clip has ended, because one-shots of the group may still sound.
  if (AudioSystem* sys = AudioSystem::CurrentOrNull()) sys->mixer().StopGroup(group_);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on \"" + name() + "\": cannot play while disabled or inactive");
    return;
  }
  AudioSystem& sys = AudioSystem::Current();
  // Stops the main voice alone, so one-shots under way survive a restart.
  if (voice_) sys.mixer().Stop(voice_);
  voice_ = 0;
  state_ = State::Stopped;
  time_ = 0;
  playing_ = clip;
  if (!playing_ || playing_->samples() <= 0) {
    playing_.reset();
    return;  // no clip: nothing to hear, nothing playing
  }
  StereoGain g = sys.GainsOf(*this);
  voice_ = sys.NewVoiceId();
  const float p = ClampPitch(pitch);
  sys.mixer().Play(voice_, group_, playing_, 0, 1.0f, g.left, g.right, p, loop);
  sentLeft_ = g.left;
  sentRight_ = g.right;
  sentPitch_ = p;
  sentLoop_ = loop;
  state_ = State::Playing;
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (AudioSystem* sys = AudioSystem::CurrentOrNull()) sys->mixer().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (AudioSystem* sys = AudioSystem::CurrentOrNull()) sys->mixer().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || oneShot->samples() <= 0) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on \"" + name() + "\": cannot play a one-shot while disabled or inactive");
    return;
  }
  AudioSystem& sys = AudioSystem::Current();
  StereoGain g = sys.GainsOf(*this);
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
  // volumeScale stays with this voice as its gain; volume, mute and pan go in left and right,
  // which later group updates replace.
  sys.mixer().Play(sys.NewVoiceId(), group_, oneShot, 0, scale, g.left, g.right, ClampPitch(pitch), false);
}

void AudioSource::time(float seconds) {
  if (!playing_ || state_ == State::Stopped) return;
  const double len = playing_->length();
  // Seeking to 9 s in a 4 s clip gives 4 s; the next AdvanceClock while playing then ends the clip
  // or wraps it to 0.
  double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, len) : 0.0;
  time_ = t;
  if (AudioSystem* sys = AudioSystem::CurrentOrNull())
    sys->mixer().Seek(voice_, t * playing_->frequency());
}

void AudioSource::AdvanceClock(double realSeconds) {
  if (state_ != State::Playing || !playing_) return;
  const double len = playing_->length();
  time_ += realSeconds * ClampPitch(pitch);
  if (time_ < len) return;
  if (loop && len > 0) {
    // Keeps the overshoot: 1.9 s plus 0.25 s in a 2 s clip continues at 0.15 s.
    time_ = std::fmod(time_, len);
    return;
  }
  // The clip ran out; the mixer ends its voice by itself.
  state_ = State::Stopped;
  time_ = 0;
  voice_ = 0;
  playing_.reset();
}

}  // namespace engine
