// Vaulter render — the F3 frame-time overlay (internal to the window).
//
// Bars of the last frames' times, a line at the 16.7 ms budget, and a few numbers: the last and median frame time,
// frames per second and the 3D pass's counts.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/render/gl_program.h"

namespace engine {

class FrameOverlay {
 public:
  static constexpr int kHistory = 120;
  void Record(float seconds);
  /// Median of the recorded frames, in seconds (0 when none).
  float MedianSeconds() const;
  /// Draws into the current framebuffer (width × height pixels); leaves blending off and program 0.
  void Draw(int width, int height, const std::string& extraLine);
  /// Frees GL objects (only with the context current).
  void Release();

 private:
  void Quad(float x, float y, float w, float h, const float rgba[4]);
  bool EnsureGl();

  std::vector<float> frames_ = std::vector<float>(kHistory, 0.0f);
  int next_ = 0;
  int count_ = 0;
  gl::Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  bool glTried_ = false, glOk_ = false;
  std::vector<float> verts_;  // x, y, r, g, b, a per vertex, two triangles per quad
  std::vector<char> textScratch_;
};

}  // namespace engine
