// Vaulter engine — the audio listener: the ears of the scene, and the master volume.
//
// Sounds placed in the world (spatialBlend > 0) are heard from the enabled listener that was enabled last, usually
// on the main camera; with no listener they are heard from the world origin. The master volume scales everything
// (the game mutes it while paused).
#pragma once

#include "engine/core/object.h"

namespace engine {

class AudioListener : public Component {
 public:
  /// Master volume, 0 … 1, of the current Runtime's audio.
  static float volume();
  static void volume(float v);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
