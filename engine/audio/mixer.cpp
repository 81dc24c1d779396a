/*
 * Mixes voices into stereo float output, with the game thread and the audio thread meeting only at
 * a mutex. Public calls queue commands; Render or Skip takes the whole queue at its start and
 * applies it in order, so voices_ belongs to whichever thread consumes the audio. Clips travel
 * back the other way: a finished voice's clip goes to retiring_, then under the lock to retired_,
 * and CollectGarbage releases it on the game thread. This keeps freeing sample memory, and growing
 * the buffers, out of the audio callback as far as the reserved room allows.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::Mixer(int outputRate, bool audible) : outputRate_(outputRate > 0 ? outputRate : 48000), audible_(audible) {
  // Space is taken up front so the audio thread need not allocate: Play refuses voices beyond
  // kMaxVoices, and the retire lists are filled only up to their capacity.
  queue_.reserve(256);
  working_.reserve(256);
  retired_.reserve(kMaxVoices * 2);
  retiring_.reserve(kMaxVoices * 2);
  voices_.reserve(kMaxVoices);
}

void Mixer::Push(Command c) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(c));
}

void Mixer::Play(uint32_t voice, uint32_t group, std::shared_ptr<const AudioClip> clip, double startFrame, float gain,
                 float left, float right, float pitch, bool loop) {
  // Here on the game thread, never in the audio callback: a long clip takes milliseconds to decode.
  if (audible_ && clip) clip->Decode();
  Command c(Command::Kind::Play);
  c.voice = voice;
  c.group = group;
  c.clip = std::move(clip);
  c.frame = startFrame;
  c.gain = gain;
  c.left = left;
  c.right = right;
  c.pitch = pitch;
  c.flag = loop;
  Push(std::move(c));
}
void Mixer::Stop(uint32_t voice) {
  Command c(Command::Kind::Stop);
  c.voice = voice;
  Push(std::move(c));
}
void Mixer::StopGroup(uint32_t group) {
  Command c(Command::Kind::StopGroup);
  c.group = group;
  Push(std::move(c));
}
void Mixer::StopAll() { Push(Command(Command::Kind::StopAll)); }
void Mixer::SetPaused(uint32_t voice, bool paused) {
  Command c(Command::Kind::Pause);
  c.voice = voice;
  c.flag = paused;
  Push(std::move(c));
}
void Mixer::Seek(uint32_t voice, double frame) {
  Command c(Command::Kind::Seek);
  c.voice = voice;
  c.frame = frame;
  Push(std::move(c));
}
void Mixer::SetLoop(uint32_t voice, bool loop) {
  Command c(Command::Kind::Loop);
  c.voice = voice;
  c.flag = loop;
  Push(std::move(c));
}
void Mixer::SetGroup(uint32_t group, float left, float right, float pitch) {
  Command c(Command::Kind::Group);
  c.group = group;
  c.left = left;
  c.right = right;
  c.pitch = pitch;
  Push(std::move(c));
}
void Mixer::SetMasterVolume(float volume) {
  Command c(Command::Kind::Master);
  c.gain = volume;
  Push(std::move(c));
}

void Mixer::CollectGarbage() {
  std::vector<std::shared_ptr<const AudioClip>> dead;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (retired_.empty()) return;
    dead.swap(retired_);
    // The swap left retired_ with no capacity, and Render adds clips only while there is room, so
    // without this they would be released on the audio thread.
    retired_.reserve(kMaxVoices * 2);
  }
  // `dead` frees the clips here, on the game thread.
}

void Mixer::Retire(std::shared_ptr<const AudioClip>&& clip) {
  if (!clip) return;
  // Past the reserved room the clip is simply released here: rare, and never a crash.
  if (retiring_.size() < retiring_.capacity()) retiring_.push_back(std::move(clip));
  else clip.reset();
}

// Fills the gap with the last voice, which changes the order. Loops that go on after a removal
// therefore run from the back, where the voice moved into slot i has already been visited.
void Mixer::RemoveVoice(size_t i) {
  Retire(std::move(voices_[i].clip));
  if (i + 1 != voices_.size()) voices_[i] = std::move(voices_.back());
  voices_.pop_back();
}

namespace {
float Pitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, Mixer::kMaxPitch) : 1.0f; }
}  // namespace

void Mixer::ApplyCommands() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // working_ is empty at this point, so the swap hands the game thread a cleared buffer with its
    // capacity intact. The lock covers only the swap, not the work below.
    working_.swap(queue_);
  }
  // An unknown id is normal: the voice may have ended, or been dropped at the limit, before the
  // command arrived. Such commands do nothing.
  auto find = [this](uint32_t id) -> Voice* {
    for (Voice& v : voices_)
      if (v.id == id) return &v;
    return nullptr;
  };
  for (Command& c : working_) {
    switch (c.kind) {
      case Command::Kind::Play: {
        if (!c.clip || c.clip->samples() <= 0 || voices_.size() >= static_cast<size_t>(kMaxVoices)) {
          Retire(std::move(c.clip));  // nothing to play, or every voice busy: this sound is dropped
          break;
        }
        Voice v;
        v.id = c.voice;
        v.group = c.group;
        v.clip = std::move(c.clip);
        // The end itself is allowed; a voice placed there ends, or wraps to the start when
        // looping, once it is next advanced.
        v.pos = std::clamp(c.frame, 0.0, static_cast<double>(v.clip->samples()));
        v.gain = c.gain;
        v.left = c.left;
        v.right = c.right;
        v.pitch = Pitch(c.pitch);
        v.loop = c.flag;
        voices_.push_back(std::move(v));
        break;
      }
      case Command::Kind::Stop:
        for (size_t i = 0; i < voices_.size(); ++i)
          if (voices_[i].id == c.voice) {
            RemoveVoice(i);
            break;
          }
        break;
      case Command::Kind::StopGroup:
        for (size_t i = voices_.size(); i-- > 0;)
          if (voices_[i].group == c.group) RemoveVoice(i);
        break;
      case Command::Kind::StopAll:
        while (!voices_.empty()) RemoveVoice(voices_.size() - 1);
        break;
      case Command::Kind::Pause:
        if (Voice* v = find(c.voice)) v->paused = c.flag;
        break;
      case Command::Kind::Seek:
        if (Voice* v = find(c.voice)) v->pos = std::clamp(c.frame, 0.0, static_cast<double>(v->clip->samples()));
        break;
      case Command::Kind::Loop:
        if (Voice* v = find(c.voice)) v->loop = c.flag;
        break;
      case Command::Kind::Group:
        // Reaches the main clip and the one-shots alike but leaves each voice's own gain, so a
        // one-shot keeps its volumeScale.
        for (Voice& v : voices_)
          if (v.group == c.group) {
            v.left = c.left;
            v.right = c.right;
            v.pitch = Pitch(c.pitch);
          }
        break;
      case Command::Kind::Master: master_ = std::isfinite(c.gain) ? std::clamp(c.gain, 0.0f, 1.0f) : 1.0f; break;
    }
  }
  // Each Play clip has by now moved to a voice or been retired, so clearing releases no samples.
  working_.clear();
}

// Moves a voice without reading samples and returns false when it has ended. 480 output frames at
// 48000 Hz move a 44100 Hz clip 441 frames at pitch 1 and 882 at pitch 2; pitch 0 holds the voice
// in place. Play refuses empty clips, so n is above zero for fmod.
bool Mixer::Advance(Voice& v, double frames, int outputRate) {
  const double n = static_cast<double>(v.clip->samples());
  v.pos += frames * static_cast<double>(v.clip->frequency()) / outputRate * v.pitch;
  if (v.pos < n) return true;
  if (!v.loop) return false;
  v.pos = std::fmod(v.pos, n);
  return true;
}

void Mixer::Render(float* out, int frames) {
  ApplyCommands();
  std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
  for (size_t vi = voices_.size(); vi-- > 0;) {
    Voice& v = voices_[vi];
    if (v.paused) continue;
    const AudioClip& clip = *v.clip;
    const float* s = clip.data();
    const int64_t n = clip.samples();
    const bool stereo = clip.channels() == 2;
    // Clip frames per output frame, which covers resampling and pitch together: 44100 Hz on a
    // 48000 Hz device gives 0.91875 at pitch 1.
    const double step = static_cast<double>(clip.frequency()) / outputRate_ * v.pitch;
    const float gl = v.gain * v.left * master_;
    const float gr = v.gain * v.right * master_;
    bool alive = true;
    for (int f = 0; f < frames; ++f) {
      // Tested before each read, because a seek or the previous step may have put the position at
      // or past the end, where s has no sample.
      if (v.pos >= static_cast<double>(n)) {
        if (!v.loop) {
          alive = false;
          break;
        }
        v.pos = std::fmod(v.pos, static_cast<double>(n));
      }
      const int64_t i = static_cast<int64_t>(v.pos);
      // Weight of the next sample in a linear blend: position 2.25 between samples of 0.4 and 0.8
      // gives 0.5.
      const float frac = static_cast<float>(v.pos - static_cast<double>(i));
      // The sample after the last one is the first again when looping; a one-shot holds its last sample.
      const int64_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
      if (stereo) {
        const float l = s[2 * i] + (s[2 * j] - s[2 * i]) * frac;
        const float r = s[2 * i + 1] + (s[2 * j + 1] - s[2 * i + 1]) * frac;
        out[2 * f] += l * gl;
        out[2 * f + 1] += r * gr;
      } else {
        const float m = s[i] + (s[j] - s[i]) * frac;
        out[2 * f] += m * gl;
        out[2 * f + 1] += m * gr;
      }
      v.pos += step;
    }
    // A one-shot that ran out on the block's last frame is removed now rather than staying as a
    // silent voice until the next block.
    if (!alive || (!v.loop && v.pos >= static_cast<double>(n))) RemoveVoice(vi);
  }
  // Voices add up without limit, so two at 0.8 and 0.7 reach 1.5 and are cut to 1.
  for (int k = 0; k < 2 * frames; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
  voiceCount_.store(static_cast<int>(voices_.size()), std::memory_order_relaxed);
  if (!retiring_.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : retiring_)
      if (retired_.size() < retired_.capacity()) retired_.push_back(std::move(c));
    retiring_.clear();  // anything left over goes here: rare
  }
}

// Render's counterpart for unheard output: commands, looping, removal and retiring work the same,
// but data() is not called, so clips stay undecoded.
void Mixer::Skip(int64_t frames) {
  ApplyCommands();
  for (size_t vi = voices_.size(); vi-- > 0;) {
    Voice& v = voices_[vi];
    if (v.paused) continue;
    if (!Advance(v, static_cast<double>(frames), outputRate_)) RemoveVoice(vi);
  }
  voiceCount_.store(static_cast<int>(voices_.size()), std::memory_order_relaxed);
  if (!retiring_.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : retiring_)
      if (retired_.size() < retired_.capacity()) retired_.push_back(std::move(c));
    retiring_.clear();
  }
}

}  // namespace engine
