// Vaulter UI — the UI's shader programs, one per DrawMode (internal to the UI renderer).
//
// Each program carries only what its mode needs: a sprite lookup, a glyph-atlas lookup, the rounded-box coverage,
// or none of them. On a software renderer every branch of a shader is paid for on every pixel, so one shader with a
// branch per mode charged each pixel of the HUD for two texture lookups and the rounded-box maths.
// Needs a current OpenGL 3.3 context.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/ui/ui_batch.h"

namespace engine::ui {

class UIPrograms {
 public:
  UIPrograms() = default;
  UIPrograms(const UIPrograms&) = delete;
  UIPrograms& operator=(const UIPrograms&) = delete;

  /// Compiles and links every mode's program; false with the compiler's message in `error`.
  bool Build(std::string* error);
  void Release();

  /// New frame values: the UI's size in pixels and the glyph atlas's size in texels (glyph uvs are atlas pixels).
  void SetFrame(float screenW, float screenH, int atlasW, int atlasH);
  /// Makes `mode`'s program current, with this frame's values.
  void Use(DrawMode mode);

 private:
  struct Program {
    GLuint id = 0;
    GLint uScreen = -1, uAtlasSize = -1;
    unsigned frame = 0;  // the SetFrame whose values it holds
  };
  Program programs_[kDrawModeCount];
  float screenW_ = 1, screenH_ = 1;
  int atlasW_ = 1, atlasH_ = 1;
  unsigned frame_ = 1;
};

}  // namespace engine::ui
