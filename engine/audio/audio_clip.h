// Vaulter engine — audio clips: decoded WAV files held as float samples.
//
// A clip is loaded once and shared: Resources::LoadAsset<AudioClip>("Sounds/Button") reads assets/Sounds/Button.wav
// and caches it; components name clips in JSON by the same resource path ("clip": "Sounds/Button"). Supported files:
// RIFF/WAVE with PCM 8, 16, 24 or 32 bits, or 32/64-bit float (plain or WAVE_FORMAT_EXTENSIBLE), mono or stereo,
// any sample rate from 1 Hz to 384 kHz. Anything else is refused with a message that says what is wrong.
// A clip loaded from a file is checked whole at load, but its samples are decoded only when it is first played on
// a device that is heard (a headless run never decodes the 34 s music loop it never plays).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

class AudioClip {
 public:
  /// Loads `fullPathWithoutExt` + ".wav" (the form Resources::LoadAsset uses). nullptr and `error` on failure.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& fullPathWithoutExt, std::string* error);
  /// Loads a resource ("Sounds/Button") through the resource cache without logging; nullptr and `error` on failure.
  static std::shared_ptr<AudioClip> Load(const std::string& resourcePath, std::string* error);
  /// Decodes WAV bytes; `name` is used in error messages and as the clip's name.
  static std::shared_ptr<AudioClip> FromWav(const uint8_t* data, size_t size, const std::string& name,
                                            std::string* error);
  /// A clip from interleaved float samples (generated sounds, tests). `channels` is 1 or 2.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<float> interleaved, int channels, int frequency,
                                                std::string name);

  /// File name without folder and extension ("Button").
  const std::string& name() const { return name_; }
  /// Resource path when loaded from the resources ("Sounds/Button"), else empty.
  const std::string& resourcePath() const { return resourcePath_; }
  int channels() const { return channels_; }
  /// Sample frames per second.
  int frequency() const { return frequency_; }
  /// Length in sample frames.
  int64_t samples() const { return frames_; }
  /// Length in seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0; }
  /// Interleaved samples, -1 … 1, channels() per frame (decoded on the first call, see Decode).
  const float* data() const;
  /// Decodes the samples of a clip loaded from a file now, on the calling thread; the mixer calls it when a clip
  /// starts, so the audio thread never decodes. A file that no longer reads as it did at load is logged with its
  /// name and plays as silence.
  void Decode() const;
  /// True once the samples are in memory.
  bool decoded() const;

 private:
  friend struct FieldCodec<std::shared_ptr<AudioClip>>;
  static std::shared_ptr<AudioClip> ReadWav(const uint8_t* data, size_t size, size_t fileSize,
                                            const std::string& name, std::string* error, bool* headTooShort);
  void DecodePending() const;
  std::string name_, resourcePath_;
  int channels_ = 1;
  int frequency_ = 44100;
  int64_t frames_ = 0;
  mutable std::vector<float> samples_;
  std::string pendingFile_;  // the WAV whose samples are not decoded yet
  mutable std::once_flag decodeOnce_;
  mutable std::atomic<bool> decoded_{true};
};

/// Clip fields in prefabs and scenes: a resource path string, or null for no clip. A path that does not load fails
/// the whole file with a message naming the file, the field and the reason.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static std::string Check(const Json& j) {
    return (j.is_null() || j.is_string()) ? "" : "expected a sound resource path (string) or null, got " +
                                                     detail::JsonTypeName(j);
  }
  static void Read(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx);
  static Json Write(const std::shared_ptr<AudioClip>& v, SaveContext&) {
    return v && !v->resourcePath().empty() ? Json(v->resourcePath()) : Json(nullptr);
  }
};

}  // namespace engine
