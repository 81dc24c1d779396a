// Vaulter engine — the audio system: the output device, the mixer, and the per-frame upkeep of every source.
//
// Found or created with Runtime::Current().System<AudioSystem>(). It starts on the null device: nothing is heard,
// but voices and playback clocks run on real time exactly as with sound. The app opens the real device at start-up:
//
//   Runtime::Current().System<AudioSystem>().Open(!headless);
//
// Open(true) uses SDL's default output device (SDL_AUDIODRIVER picks the driver; "dummy" in CI) and falls back to
// the null device, with a warning, when it cannot be opened. Tests can open a manual device and pull the mix
// themselves with Render.
//
// Each frame, in the input step (the first hook after the clock moves), every playing source's clock advances by the
// real frame time and the null device's mixer is moved on; after LateUpdate the sources' volumes, positions and
// pitches are sent to the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {

class AudioSource;
class AudioListener;

/// Left and right gains of a sound placed in the world, before its volume.
struct StereoGain {
  float left = 1, right = 1;
};
/// Distance fading (full inside minDistance, minDistance / distance up to maxDistance, constant beyond) and a gentle
/// pan towards the side the sound comes from, blended with flat playback by spatialBlend (0 … 1).
StereoGain SpatialGain(float spatialBlend, float minDistance, float maxDistance, Vector3 source, Vector3 listener,
                       Vector3 listenerRight);

class AudioSystem : public RuntimeSystem {
 public:
  enum class Device { Null, Sdl, Manual };
  static constexpr int kDefaultRate = 48000;

  AudioSystem();
  ~AudioSystem() override;

  /// Opens the SDL output (realDevice) or the null device; true when sound is really heard. Playing sources carry on
  /// from where they are on the new device.
  bool Open(bool realDevice);
  /// A device that only mixes when Render is called (tests, offline rendering).
  void OpenManual(int sampleRate = kDefaultRate);
  /// Back to the null device.
  void Close();
  Device device() const { return device_; }
  int sampleRate() const { return mixer_->outputRate(); }
  /// Pulls `frames` stereo frames from the manual device (silence on the others).
  void Render(float* out, int frames);
  Mixer& mixer() { return *mixer_; }

  float masterVolume() const { return master_; }
  void masterVolume(float v);

  static AudioSystem& Current();
  static AudioSystem* CurrentOrNull();

  void OnInput() override;
  void OnEndOfFrame() override;

  // ---- used by AudioSource and AudioListener ----
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void Register(AudioListener& l);
  void Unregister(AudioListener& l);
  uint32_t NewVoiceId() {
    uint32_t id = nextVoice_++;
    if (nextVoice_ == 0) nextVoice_ = 1;
    return id;
  }
  /// Current gains of a source for the mixer (volume, mute, distance and pan).
  StereoGain GainsOf(const AudioSource& s) const;

 private:
  void CloseSdl();
  void Resync();
  void Listener(Vector3& position, Vector3& right) const;

  Device device_ = Device::Null;
  std::unique_ptr<Mixer> mixer_;
  uint32_t sdlDevice_ = 0;
  double skipCarry_ = 0;  // fractions of a frame the null device still owes
  float master_ = 1;
  float sentMaster_ = 1;
  uint32_t nextVoice_ = 1;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace engine
