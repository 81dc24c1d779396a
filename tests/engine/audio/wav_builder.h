// Builds WAV files in memory, well-formed or broken on purpose.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine::test {

// The defaults describe 16-bit mono PCM at 44100 Hz. In blockAlign and fmtSize a negative value
// asks MakeWav to work the number out; zero or more is written as given, so a test can even force
// an align of 0.
struct WavLayout {
  uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t subFormat = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: channels × bits / 8
  int fmtSize = -1;     // -1: 16, or 40 when extensible
  bool withFmt = true;
  bool withData = true;
  int dataSizeExtra = 0;  // added to the declared data size (past the end when positive)
  std::vector<uint8_t> junkBefore = {};  // an odd-sized "LIST" chunk before "fmt "
};

// Shifts the low byte out first, so the bytes are little-endian on any machine: 0x1234 is stored
// as 34 12.
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// Assembles the body first and wraps it in the RIFF header last, because the header holds the
// body's size. The sample bytes are copied as they come and not checked against the layout, so the
// two may disagree.
inline std::vector<uint8_t> MakeWav(const WavLayout& s, const std::vector<uint8_t>& pcm) {
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  if (!s.junkBefore.empty()) {
    PutTag(body, "LIST");
    Put32(body, static_cast<uint32_t>(s.junkBefore.size()));
    body.insert(body.end(), s.junkBefore.begin(), s.junkBefore.end());
    // RIFF chunks start on even offsets; the pad byte is not counted in the size. Three junk bytes
    // declare 3 but take up 4.
    if (s.junkBefore.size() & 1) body.push_back(0);
  }
  if (s.withFmt) {
    const bool ext = s.format == 0xFFFE;
    const int size = s.fmtSize >= 0 ? s.fmtSize : (ext ? 40 : 16);
    std::vector<uint8_t> f;
    Put16(f, s.format);
    Put16(f, s.channels);
    Put32(f, s.rate);
    // Stereo at 16 bits gives 2 * 16 / 8 = 4. A forced align also changes the byte rate written
    // next.
    const uint16_t align = static_cast<uint16_t>(s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8);
    Put32(f, s.rate * align);
    Put16(f, align);
    Put16(f, s.bits);
    if (ext) {
      // Counts the extension bytes that follow: 2 for valid bits, 4 for the channel mask, 16 for
      // the GUID. With the 18 before them that makes 40.
      Put16(f, 22);
      Put16(f, s.bits);
      Put32(f, 0);
      Put16(f, s.subFormat);
      const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
      f.insert(f.end(), guidTail, guidTail + 14);
    }
    // Cuts or zero-fills the chunk to the wanted size, so the declared size still matches: 14
    // drops the bits field, 18 adds two zero bytes.
    f.resize(static_cast<size_t>(size), 0);
    PutTag(body, "fmt ");
    Put32(body, static_cast<uint32_t>(f.size()));
    body.insert(body.end(), f.begin(), f.end());
  }
  if (s.withData) {
    PutTag(body, "data");
    // Added as signed numbers, so a negative extra understates the size. Only the declaration
    // changes: 8 sample bytes with an extra of 100 declare 108, and 8 follow.
    Put32(body, static_cast<uint32_t>(static_cast<int>(pcm.size()) + s.dataSizeExtra));
    body.insert(body.end(), pcm.begin(), pcm.end());
  }
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> v) {
  std::vector<uint8_t> b;
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
  for (int16_t x : v) Put16(b, static_cast<uint16_t>(x));
  return b;
}

}  // namespace engine::test
