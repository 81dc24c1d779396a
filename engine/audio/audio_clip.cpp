/*
 * Turns WAV data into interleaved float samples and hands out sound clips, reading a file in two
 * stages. Load looks in the resource cache, then LoadFromFile runs ReadWav over the head of the
 * file to validate it and fix channels, rate and frame count, leaving the samples undecoded. The
 * first call to data() or Decode() reads the file again through FromWav and fills samples_, once
 * per clip even with several threads asking. The figures taken from the header stay fixed from
 * then on, so a file that fails or differs at the second read yields silence of the promised
 * length.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/prefab.h"

namespace engine {

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 384000;
// The longest sound of the game is a 34 s stereo loop (6 MB); a file far beyond that is refused unread.
constexpr size_t kMaxFileBytes = 64u << 20;

// Assembles little-endian bytes by hand, so neither alignment nor the host's byte order matters:
// 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Used for error texts, so bytes outside printable ASCII become '?' and a damaged file cannot put
// control characters in a message.
std::string FourCC(const uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(p[i]);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

// Only the last extension goes, and a leading dot does not count as one: "sfx/hit.loop.wav" gives
// "hit.loop", while ".wav" stays ".wav".
std::string Stem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// Relies on ReadWav having checked format and width: for float, any width but 4 is read as 8
// bytes, and for PCM, any width but 1, 2 or 3 is read as 4. Integer samples are divided by half
// their range, so 16-bit -32768 becomes -1.0 and 32767 lands just under 1.0.
float DecodeSample(const uint8_t* p, uint16_t format, int bytes) {
  if (format == kFormatFloat) {
    if (bytes == 4) {
      uint32_t u = U32(p);
      float f;
      std::memcpy(&f, &u, 4);
      return f;
    }
    uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return static_cast<float>(d);
  }
  switch (bytes) {
    case 1: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV samples are unsigned
    case 2: return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    case 3: {
      // The three bytes go into the top of the word so that the shift back down by 8 carries the
      // sign along: FF FF FF becomes 0xFFFFFF00, that is -256, and then -1.
      int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                       (static_cast<uint32_t>(p[2]) << 24)) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
  }
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const uint8_t* data, size_t size, const std::string& name,
                                              std::string* error) {
  return ReadWav(data, size, size, name, error, nullptr);
}

std::shared_ptr<AudioClip> AudioClip::ReadWav(const uint8_t* data, size_t size, size_t fileSize,
                                              const std::string& name, std::string* error, bool* headTooShort) {
  // With `headTooShort` only the head of the file is in `data` (the chunk sizes are checked against the whole
  // file's size) and no samples are decoded; a head that ends before the chunks do asks for the whole file.
  const bool withSamples = headTooShort == nullptr;
  // Reached only when `size` is less than `fileSize`, so callers that pass no `headTooShort` must
  // give both the same value; otherwise this would write through null.
  auto shortHead = [&]() -> std::shared_ptr<AudioClip> {
    *headTooShort = true;
    return nullptr;
  };
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    if (error) *error = name + ": " + why;
    return nullptr;
  };
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0) return fail("not a WAV file (no RIFF header)");
  if (std::memcmp(data + 8, "WAVE", 4) != 0) return fail("a RIFF file but not WAVE audio (\"" + FourCC(data + 8) + "\")");

  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* pcm = nullptr;
  uint32_t pcmSize = 0;
  size_t pos = 12;
  // Fewer than 8 bytes left at the end cannot hold a chunk header and are ignored.
  while (pos + 8 <= fileSize) {
    if (pos + 8 > size) return shortHead();
    const uint8_t* chunk = data + pos;
    uint32_t len = U32(chunk + 4);
    size_t remaining = fileSize - pos - 8;
    // Checked before anything uses the length, so the data chunk's full extent is known to lie
    // inside the file, even when only the head is in memory.
    if (len > remaining)
      return fail("chunk \"" + FourCC(chunk) + "\" declares " + std::to_string(len) + " bytes but only " +
                  std::to_string(remaining) + " remain (truncated file?)");
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
      // The format fields are read from memory below, so this chunk must be present in full. The
      // data chunk needs only its header here, which is why a long sound passes with just its
      // head, unless another chunk follows beyond it.
      if (pos + 8 + len > size) return shortHead();
      fmt = chunk + 8;
      fmtSize = len;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !pcm) {
      pcm = chunk + 8;
      pcmSize = len;
    }
    pos += 8 + static_cast<size_t>(len) + (len & 1);  // chunks are padded to an even length
  }
  if (!fmt) return fail("no \"fmt \" chunk");
  if (fmtSize < 16) return fail("the \"fmt \" chunk is " + std::to_string(fmtSize) + " bytes, shorter than 16");
  if (!pcm) return fail("no \"data\" chunk");

  uint16_t format = U16(fmt);
  const uint16_t channels = U16(fmt + 2);
  const uint32_t rate = U32(fmt + 4);
  const uint16_t blockAlign = U16(fmt + 12);
  const uint16_t bits = U16(fmt + 14);
  if (format == kFormatExtensible) {
    if (fmtSize < 40) return fail("an extensible \"fmt \" chunk shorter than 40 bytes");
    format = U16(fmt + 24);  // the first two bytes of the sub-format GUID
  }
  if (format != kFormatPcm && format != kFormatFloat)
    return fail("sample format " + std::to_string(format) + " is not supported (only PCM and float)");
  if (channels != 1 && channels != 2)
    return fail(std::to_string(channels) + " channels; only mono and stereo clips are supported");
  if (rate == 0 || rate > kMaxRate) return fail("sample rate " + std::to_string(rate) + " Hz is out of range");
  // These widths are exactly the ones DecodeSample tells apart; a new one needs a branch there as
  // well.
  const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                           : (bits == 32 || bits == 64);
  if (!bitsOk)
    return fail(std::to_string(bits) + "-bit " + (format == kFormatPcm ? "PCM" : "float") + " samples are not supported");
  const int bytes = bits / 8;
  // Stereo 16-bit must give 2 * 2 = 4. Since channels and bytes are at least 1 by now, this also
  // rules out a zero divisor for the frame count and keeps the decode loop inside the data chunk.
  if (blockAlign != channels * bytes)
    return fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits");

  auto clip = std::make_shared<AudioClip>();
  clip->name_ = Stem(name);
  clip->channels_ = channels;
  clip->frequency_ = static_cast<int>(rate);
  // With 10 data bytes and a block of 4, this gives 2 frames, and the last 2 bytes are never read.
  clip->frames_ = pcmSize / blockAlign;  // a partial last frame cannot be played and is left out
  if (!withSamples) return clip;
  clip->samples_.resize(static_cast<size_t>(clip->frames_) * channels);
  const uint8_t* p = pcm;
  for (float& s : clip->samples_) {
    s = DecodeSample(p, format, bytes);
    p += bytes;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> interleaved, int channels, int frequency,
                                                  std::string name) {
  auto clip = std::make_shared<AudioClip>();
  // Any count other than 2 is treated as mono, and a frequency of zero or less falls back to
  // 44100.
  clip->channels_ = channels == 2 ? 2 : 1;
  clip->frequency_ = frequency > 0 ? frequency : 44100;
  clip->frames_ = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(clip->channels_));
  // Drops an incomplete last frame: 5 stereo values make 2 frames, so 4 values stay.
  interleaved.resize(static_cast<size_t>(clip->frames_) * clip->channels_);
  clip->samples_ = std::move(interleaved);
  clip->name_ = std::move(name);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& fullPathWithoutExt, std::string* error) {
  const std::string file = fullPathWithoutExt + ".wav";
  if (!files::Exists(file)) {
    if (error) *error = file + ": no such sound file";
    return nullptr;
  }
  // Only the head is read to check the file (the samples stay on disk until the clip is first heard); a file whose
  // chunks do not fit the head is read whole.
  constexpr size_t kHeadBytes = 64u << 10;
  size_t fileSize = 0;
  auto text = files::ReadHead(file, kHeadBytes, kMaxFileBytes, &fileSize, error);
  if (!text) return nullptr;
  bool headTooShort = false;
  auto clip = ReadWav(reinterpret_cast<const uint8_t*>(text->data()), text->size(), fileSize, file, error,
                      &headTooShort);
  if (headTooShort) {
    text = files::ReadLimited(file, kMaxFileBytes, error);
    if (!text) return nullptr;
    // Still passes `headTooShort`, so no samples are decoded here either; with both sizes equal,
    // the head can no longer be too short.
    clip = ReadWav(reinterpret_cast<const uint8_t*>(text->data()), text->size(), text->size(), file, error,
                   &headTooShort);
  }
  if (!clip) return nullptr;
  clip->pendingFile_ = file;
  clip->decoded_ = false;
  const std::string& root = Resources::AssetRoot();
  // The slash test keeps a sibling folder from matching: with root "/g/assets",
  // "/g/assets/sfx/hit" gives "sfx/hit", but "/g/assets2/hit" gets no resource path.
  if (!root.empty() && fullPathWithoutExt.size() > root.size() + 1 &&
      fullPathWithoutExt.compare(0, root.size(), root) == 0 && fullPathWithoutExt[root.size()] == '/')
    clip->resourcePath_ = fullPathWithoutExt.substr(root.size() + 1);
  return clip;
}

// The first call on a clip loaded from a file reads the disk and decodes, so it can take far
// longer than later ones.
const float* AudioClip::data() const {
  Decode();
  return samples_.data();
}

// Pairs with the release store in Decode(): a thread that sees true here also sees the finished
// samples_.
bool AudioClip::decoded() const { return decoded_.load(std::memory_order_acquire); }

void AudioClip::Decode() const {
  if (decoded()) return;
  // Threads arriving together wait here until the one doing the work is done; the flag is set
  // last, so the early return above never exposes half-filled samples.
  std::call_once(decodeOnce_, [this] {
    DecodePending();
    decoded_.store(true, std::memory_order_release);
  });
}

void AudioClip::DecodePending() const {
  // The player hears silence rather than a crash when the file changed under the running game.
  samples_.assign(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0.0f);
  std::string error;
  auto text = files::ReadLimited(pendingFile_, kMaxFileBytes, &error);
  std::shared_ptr<AudioClip> fresh;
  if (text) fresh = FromWav(reinterpret_cast<const uint8_t*>(text->data()), text->size(), pendingFile_, &error);
  // Callers may already have used the old frame count, channels or rate, so samples of another
  // shape are rejected and the silence stays. New content of the same shape is accepted.
  if (fresh && (fresh->frames_ != frames_ || fresh->channels_ != channels_ || fresh->frequency_ != frequency_))
    error = pendingFile_ + ": the sound changed since it was loaded";
  else if (fresh)
    samples_ = std::move(fresh->samples_);
  if (!error.empty()) Debug::LogError("Audio: " + error + "; it plays as silence");
}

// Only successful loads are cached, so a path that failed is tried again at the next call.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath, std::string* error) {
  bool found = false;
  auto cached = Resources::detail::CacheGet(typeid(AudioClip), resourcePath, &found);
  if (found && cached) return std::static_pointer_cast<AudioClip>(cached);
  std::string full = Resources::FullPath(resourcePath);
  if (full.empty()) {
    if (error) *error = "\"" + resourcePath + "\" is not a resource path inside the resource folder";
    return nullptr;
  }
  auto clip = LoadFromFile(full, error);
  if (clip) {
    clip->resourcePath_ = resourcePath;
    Resources::detail::CachePut(typeid(AudioClip), resourcePath, clip);
  }
  return clip;
}

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx) {
  // Cleared first, so a null value or a failed load leaves no earlier clip behind.
  v.reset();
  if (j.is_null()) return;
  const std::string path = j.get<std::string>();
  std::string error;
  v = AudioClip::Load(path, &error);
  if (!v) ctx.Fail("sound \"" + path + "\" cannot be loaded: " + error);
}

}  // namespace engine
