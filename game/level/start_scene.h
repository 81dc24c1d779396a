// Vaulter — root of the start scene: shows the start panel with its loading bar.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

class StartScene : public engine::Component {
 public:
  /// Time scale back to 1, then the start panel.
  void Start() override;

  /// What a start straight into a level needs of the start scene (build index 1): every object of it but the
  /// start flow itself (the save records, the host's receiver, language, music), kept across scene loads, and the
  /// first-run set-up the hub would run. False (with a message naming the file) when the scene cannot be read.
  static bool BootPersistentObjects(std::string* error);
  /// For a start in a window, before the window opens: the start panel's template is read and its pictures go to
  /// a worker to decode (PictureDecodeAhead) while the GL driver loads, so the first frame of the bar draws at once.
  static void DecodeStartPicturesAhead();
  /// For a start in a window, before the window opens: the boot's first frames have nothing to show (the consent
  /// scene hands on, the start scene loads and makes its panel), so they run first, on real time, while the GL
  /// driver loads ahead (GlDriverPreload); the window's first frame is then the start panel's first, the one that
  /// starts its bar. Stops once the start panel is up, or after a few frames when something else holds the boot
  /// (the consent screen waiting for the player). Returns the frames run.
  static int RunFramesBeforeWindow(engine::Runtime& runtime);
};

}  // namespace game
