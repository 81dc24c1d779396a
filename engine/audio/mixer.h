// Vaulter engine — the software mixer: voices of clips summed into interleaved stereo float.
//
// The game thread never touches the voices: it queues commands (under a mutex, a few nanoseconds each), and the
// thread that renders — SDL's audio callback, or the game thread itself for the null and manual devices — applies
// them at the start of its next Render or Skip. Rendering allocates nothing; clips that voices let go of are handed
// back to the game thread (CollectGarbage) so that no clip memory is freed on the audio thread.
//
// A voice plays one clip with linear-interpolation resampling (clip rate / output rate × pitch). Each voice belongs
// to a group (one per audio source) whose left/right gains and pitch the game updates as the source moves; the
// voice's own gain (a one-shot's volume scale) multiplies in, then the master volume. The sum is clipped to -1 … 1.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Mixer {
 public:
  static constexpr int kMaxVoices = 256;
  static constexpr float kMaxPitch = 3.0f;

  /// `audible` false for the null device: nothing is heard, so clips are never decoded for it.
  explicit Mixer(int outputRate, bool audible = true);
  int outputRate() const { return outputRate_; }

  // ---- commands (game thread); they take effect at the next Render or Skip ----
  /// Starts `voice` (an id of the caller's choosing, unique while it plays) on `clip` from `startFrame`.
  void Play(uint32_t voice, uint32_t group, std::shared_ptr<const AudioClip> clip, double startFrame, float gain,
            float left, float right, float pitch, bool loop);
  void Stop(uint32_t voice);
  void StopGroup(uint32_t group);
  void StopAll();
  void SetPaused(uint32_t voice, bool paused);
  void Seek(uint32_t voice, double frame);
  void SetLoop(uint32_t voice, bool loop);
  /// Gains and pitch of every voice of `group`.
  void SetGroup(uint32_t group, float left, float right, float pitch);
  void SetMasterVolume(float volume);
  /// Frees the clips released by the rendering side.
  void CollectGarbage();

  // ---- rendering (one thread at a time) ----
  /// Mixes `frames` stereo frames into `out` (2 × frames floats, overwritten).
  void Render(float* out, int frames);
  /// Advances every voice by `frames` without producing sound (the null device).
  void Skip(int64_t frames);
  /// Voices alive after the last Render or Skip.
  int voiceCount() const { return voiceCount_.load(std::memory_order_relaxed); }

 private:
  struct Command {
    enum class Kind : uint8_t { Play, Stop, StopGroup, StopAll, Pause, Seek, Loop, Group, Master };
    explicit Command(Kind k) : kind(k) {}
    Kind kind;
    uint32_t voice = 0, group = 0;
    std::shared_ptr<const AudioClip> clip;
    double frame = 0;
    float gain = 1, left = 1, right = 1, pitch = 1;
    bool flag = false;
  };
  struct Voice {
    uint32_t id = 0, group = 0;
    std::shared_ptr<const AudioClip> clip;
    double pos = 0;  // in clip frames
    float gain = 1, left = 1, right = 1, pitch = 1;
    bool loop = false, paused = false;
  };

  void Push(Command c);
  void ApplyCommands();
  void Retire(std::shared_ptr<const AudioClip>&& clip);
  void RemoveVoice(size_t i);
  /// Advances a voice's position; false once a one-shot has run out.
  static bool Advance(Voice& v, double frames, int outputRate);

  const int outputRate_;
  const bool audible_;
  std::mutex mutex_;
  std::vector<Command> queue_;    // filled by the game thread, under mutex_
  std::vector<Command> working_;  // drained by the renderer
  std::vector<std::shared_ptr<const AudioClip>> retired_;  // under mutex_
  std::vector<std::shared_ptr<const AudioClip>> retiring_;  // renderer side, moved to retired_ after each pass
  std::vector<Voice> voices_;
  float master_ = 1;
  std::atomic<int> voiceCount_{0};
};

}  // namespace engine
