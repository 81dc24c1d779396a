// Sounds from any bytes: a WAV clip with consistent sizes, or a message naming the file.
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto clip = engine::AudioClip::FromWav(data, size, "Sounds/fuzz.wav", &error);
  if (!clip) {
    FUZZ_CHECK(error.rfind("Sounds/fuzz.wav: ", 0) == 0, "the message names the file");
    return 0;
  }
  FUZZ_CHECK(clip->channels() == 1 || clip->channels() == 2, "mono or stereo");
  FUZZ_CHECK(clip->samples() >= 0 && clip->frequency() > 0, "a length and a rate");
  // The last sample can be read: the clip holds every frame it claims.
  if (clip->samples() > 0) (void)clip->data()[clip->samples() * clip->channels() - 1];
  return 0;
}
