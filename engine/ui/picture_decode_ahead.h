// Vaulter engine — pictures decoded on a worker thread ahead of their first use. A start-up hands over the PNG files
// of its first screen before it opens the window, so that they decode while the GL driver loads; a sprite's first
// read takes the finished pixels instead of decoding the file again (waiting for one still on the worker). A
// picture decoded ahead is taken once; what nobody took is let go by Forget.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {

class PictureDecodeAhead {
 public:
  /// Starts decoding these PNG files (full paths) on a worker, in order; files already handed over are skipped.
  static void Start(std::vector<std::string> pngFiles);
  /// The pixels of `png` (rows bottom-up) when it was handed over and decoded at `width`×`height`; waits while it
  /// is still being decoded. Empty when it was not handed over, failed, or came out another size (the caller then
  /// decodes it itself and reports what is wrong).
  static std::optional<std::vector<uint8_t>> Take(const std::string& png, int width, int height);
  /// Lets go of every picture not taken (the screen they were for is over).
  static void Forget();
  /// Lets go of one picture, taken or not (a background the screen did not pick).
  static void Forget(const std::string& png);
  /// Pictures handed over and not taken yet.
  static size_t waiting();
};

}  // namespace engine::ui
