/*
 * Owns the output device and the mixer behind it, and keeps the mixer in step with the registered
 * sources. OnInput moves the playback clocks, and on the null device the mixer too; OnEndOfFrame
 * compares each source's gains, pitch and loop flag with the values last sent and queues only the
 * differences. Changing device replaces the mixer, so the old SDL device must be closed first, and
 * Resync then starts the current clips again on the new one. The source and listener lists hold
 * plain pointers that the components add and remove themselves.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace engine {

// Example with minDistance 1 and a source 4 units straight to the right: fade is 0.25 and pan 0.7,
// so left is 0.25 × 0.3 = 0.075 and right 0.25. With a blend of 0.5 these move halfway back to 1:
// 0.5375 and 0.625.
StereoGain SpatialGain(float spatialBlend, float minDistance, float maxDistance, Vector3 source, Vector3 listener,
                       Vector3 listenerRight) {
  const float blend = std::isfinite(spatialBlend) ? Mathf::Clamp01(spatialBlend) : 0.0f;
  if (blend <= 0) return {1, 1};
  // The lower limit keeps minD above zero and maxD is never below minD, so the division for fade
  // has a positive divisor and fade stays within 0 … 1.
  const float minD = std::max(std::isfinite(minDistance) ? minDistance : 1.0f, 1e-3f);
  const float maxD = std::max(std::isfinite(maxDistance) ? maxDistance : minD, minD);
  const Vector3 to = source - listener;
  const float d = to.magnitude();
  // Beyond maxD the fade stops falling but does not reach zero: distances 1 and 500 leave 0.002.
  const float fade = d <= minD ? 1.0f : minD / std::min(d, maxD);
  // Pan: a sound straight to one side loses 70 % on the far ear; straight ahead or behind is centred.
  const float side = d > 1e-4f ? Mathf::Clamp(Vector3::Dot(to / d, listenerRight.normalized()), -1.0f, 1.0f) : 0.0f;
  const float pan = 0.7f * side;
  const float left3d = fade * (1.0f - std::max(pan, 0.0f));
  const float right3d = fade * (1.0f + std::min(pan, 0.0f));
  return {1.0f + (left3d - 1.0f) * blend, 1.0f + (right3d - 1.0f) * blend};
}

namespace {
/// The null device's mixer: voices run their course unheard, their clips stay undecoded.
std::unique_ptr<Mixer> SilentMixer() { return std::make_unique<Mixer>(AudioSystem::kDefaultRate, false); }
}  // namespace

AudioSystem::AudioSystem() : mixer_(SilentMixer()) {
  sources_.reserve(64);
}

AudioSystem::~AudioSystem() {
  // Must come before the members are destroyed: the SDL callback holds a raw pointer to the mixer
  // that mixer_ owns.
  CloseSdl();
  // Sources that outlive the system (a Runtime being torn down) must not reach back into it.
  for (AudioSource* s : sources_) s->registered_ = false;
}

AudioSystem& AudioSystem::Current() { return Runtime::Current().System<AudioSystem>(); }
// For code that may run while the runtime is being torn down; callers must check for null.
AudioSystem* AudioSystem::CurrentOrNull() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->FindSystem<AudioSystem>() : nullptr;
}

namespace {
void SdlCallback(void* user, Uint8* stream, int len) {
  // len is in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames. This
  // relies on Open insisting on two float channels.
  static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

void AudioSystem::CloseSdl() {
  if (!sdlDevice_) return;
  SDL_CloseAudioDevice(sdlDevice_);  // waits for a callback in progress
  sdlDevice_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::Open(bool realDevice) {
  // From here no callback can run, so every path below may replace mixer_, including when the same
  // kind of device is opened again.
  CloseSdl();
  device_ = Device::Null;
  if (!realDevice) {
    mixer_ = SilentMixer();
    Resync();
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("Audio: no sound (SDL audio cannot start: ") + SDL_GetError() + ")");
    mixer_ = SilentMixer();
    Resync();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = SdlCallback;
  SDL_AudioSpec have{};
  // The mixer is made for the rate the device grants before the device can call it.
  auto mixer = std::make_unique<Mixer>(kDefaultRate);
  want.userdata = mixer.get();
  // Only the rate may differ from the request; SDL converts format and channel count itself, so
  // the callback still gets stereo floats.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!dev) {
    Debug::LogWarning(std::string("Audio: no sound (no output device: ") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer_ = SilentMixer();
    Resync();
    return false;
  }
  if (have.freq != kDefaultRate) {
    // Opened paused: nothing has called the first mixer yet, so it can be replaced safely.
    SDL_CloseAudioDevice(dev);
    mixer = std::make_unique<Mixer>(have.freq);
    want.freq = have.freq;
    want.userdata = mixer.get();
    // With no changes allowed this time, SDL keeps to the requested rate, which is the one the new
    // mixer was built for.
    dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!dev) {
      Debug::LogWarning(std::string("Audio: no sound (no output device: ") + SDL_GetError() + ")");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      mixer_ = SilentMixer();
      Resync();
      return false;
    }
  }
  // Moving the unique_ptr leaves the Mixer at the same address, so the userdata given to SDL stays
  // valid.
  mixer_ = std::move(mixer);
  sdlDevice_ = dev;
  device_ = Device::Sdl;
  // Queued before the device is unpaused, so the first callback already finds the master volume
  // and the carried-on voices.
  Resync();
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

void AudioSystem::OpenManual(int sampleRate) {
  CloseSdl();
  mixer_ = std::make_unique<Mixer>(sampleRate > 0 ? sampleRate : kDefaultRate);
  device_ = Device::Manual;
  Resync();
}

void AudioSystem::Close() { Open(false); }

void AudioSystem::Render(float* out, int frames) {
  if (device_ == Device::Manual) {
    mixer_->Render(out, frames);
    mixer_->CollectGarbage();
  } else {
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
  }
}

void AudioSystem::Resync() {
  // A new mixer starts empty: the playing clips carry on from where their clocks are. One-shots do not survive a
  // device change.
  skipCarry_ = 0;
  mixer_->SetMasterVolume(master_);
  sentMaster_ = master_;
  for (AudioSource* s : sources_) {
    if (s->state_ == AudioSource::State::Stopped || !s->playing_) continue;
    StereoGain g = GainsOf(*s);
    s->voice_ = NewVoiceId();
    // The clock is in seconds and the mixer counts clip frames: 1.5 s into a 44100 Hz clip starts
    // at frame 66150.
    mixer_->Play(s->voice_, s->group_, s->playing_, s->time_ * s->playing_->frequency(), 1.0f, g.left, g.right,
                 s->sentPitch_ >= 0 ? s->sentPitch_ : 1.0f, s->loop);
    if (s->state_ == AudioSource::State::Paused) mixer_->SetPaused(s->voice_, true);
  }
}

// Only stored here; OnEndOfFrame passes it to the mixer.
void AudioSystem::masterVolume(float v) { master_ = std::isfinite(v) ? Mathf::Clamp01(v) : 1.0f; }

void AudioSystem::Register(AudioSource& s) {
  if (s.registered_) return;
  s.registered_ = true;
  sources_.push_back(&s);
}
void AudioSystem::Unregister(AudioSource& s) {
  if (!s.registered_) return;
  s.registered_ = false;
  auto it = std::find(sources_.begin(), sources_.end(), &s);
  if (it != sources_.end()) sources_.erase(it);
}
void AudioSystem::Register(AudioListener& l) {
  // Removing first avoids a duplicate and moves the listener to the back, where Listener looks. If
  // A and then B are enabled, B is heard from, and disabling B returns to A.
  Unregister(l);
  listeners_.push_back(&l);
}
void AudioSystem::Unregister(AudioListener& l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
}

void AudioSystem::Listener(Vector3& position, Vector3& right) const {
  if (listeners_.empty()) {
    position = Vector3::zero();
    right = Vector3::right();
    return;
  }
  const Transform& t = listeners_.back()->transform();
  position = t.position();
  right = t.right();
}

StereoGain AudioSystem::GainsOf(const AudioSource& s) const {
  StereoGain g{1, 1};
  if (s.spatialBlend > 0) {
    Vector3 lp, lr;
    Listener(lp, lr);
    g = SpatialGain(s.spatialBlend, s.minDistance, s.maxDistance, s.transform().position(), lp, lr);
  }
  // Mute zeroes the gains but leaves voice and clock running, so unmuting resumes at the place the
  // clip has reached.
  const float v = s.mute ? 0.0f : (std::isfinite(s.volume) ? Mathf::Clamp01(s.volume) : 1.0f);
  return {g.left * v, g.right * v};
}

void AudioSystem::OnInput() {
  const double dt = Time::unscaledDeltaTime();
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->AdvanceClock(dt);
  if (device_ == Device::Null) {
    // The null device consumes audio at the real frame rate, so voices end when they would have been heard out.
    skipCarry_ += dt * mixer_->outputRate();
    const double whole = std::floor(skipCarry_);
    // Whole frames are skipped and the rest is kept: 484.8 frames skip 484 and carry 0.8, so the
    // next 484.8 make 485.6 and skip 485. Without the carry, voices would fall behind the clocks.
    skipCarry_ -= whole;
    mixer_->Skip(static_cast<int64_t>(whole));
    mixer_->CollectGarbage();
  }
}

void AudioSystem::OnEndOfFrame() {
  if (master_ != sentMaster_) {
    mixer_->SetMasterVolume(master_);
    sentMaster_ = master_;
  }
  for (AudioSource* s : sources_) {
    StereoGain g = GainsOf(*s);
    const float p = std::isfinite(s->pitch) ? std::clamp(s->pitch, 0.0f, Mixer::kMaxPitch) : 1.0f;
    // The sent values start at -1, which no gain or pitch computed here can equal, so a source
    // that has never played is sent once as well.
    if (g.left != s->sentLeft_ || g.right != s->sentRight_ || p != s->sentPitch_) {
      mixer_->SetGroup(s->group_, g.left, g.right, p);
      s->sentLeft_ = g.left;
      s->sentRight_ = g.right;
      s->sentPitch_ = p;
    }
    // Loop goes to the main voice alone, since one-shots in the same group must not start looping.
    if (s->voice_ && s->loop != s->sentLoop_) {
      mixer_->SetLoop(s->voice_, s->loop);
      s->sentLoop_ = s->loop;
    }
  }
  // The other devices collect where they consume audio: Null in OnInput, Manual in Render.
  if (device_ == Device::Sdl) mixer_->CollectGarbage();
}

}  // namespace engine
