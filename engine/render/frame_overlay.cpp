/*
 * Keeps recent frame times in a ring and draws them over the finished picture as a panel with bars
 * and text. Record feeds the ring; Draw turns panel, bars, budget line and glyphs into coloured
 * triangles in verts_, then uploads and draws them in one call, so later quads cover earlier ones.
 * GL objects are made on the first Draw with a non-empty size, which therefore needs a current
 * context, as does Release.
 */
#include "engine/render/frame_overlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Positions are pixels with the origin at the bottom left: on an 800-pixel-wide screen x = 400
// becomes 0 in clip space.
constexpr const char* kVertex = R"GLSL(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec4 a_color;
uniform vec2 u_screen;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";
constexpr const char* kFragment = R"GLSL(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)GLSL";
constexpr float kBudget = 1.0f / 60.0f;
}  // namespace

// Until the ring is full, next_ equals count_ and the valid samples are the first count_ entries;
// afterwards next_ is the oldest sample, the next to be overwritten.
void FrameOverlay::Record(float seconds) {
  frames_[static_cast<size_t>(next_)] = seconds;
  next_ = (next_ + 1) % kHistory;
  count_ = std::min(count_ + 1, kHistory);
}

float FrameOverlay::MedianSeconds() const {
  if (count_ == 0) return 0;
  // Works on a copy because nth_element reorders its input, and the bars need the ring in time
  // order. An even count gives the upper middle: with 4 samples, the third smallest.
  std::vector<float> v(frames_.begin(), frames_.begin() + count_);
  std::nth_element(v.begin(), v.begin() + count_ / 2, v.end());
  return v[static_cast<size_t>(count_ / 2)];
}

bool FrameOverlay::EnsureGl() {
  if (glTried_) return glOk_;
  // Set before building, so a shader that fails is not compiled again every frame; Release clears
  // it to allow another try.
  glTried_ = true;
  std::string error;
  if (!program_.Build("overlay", kVertex, kFragment, &error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The attribute pointer records the buffer bound at this moment, so vbo_ must be bound first. A
  // vertex is 24 bytes, with its colour starting at byte 8.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glOk_ = true;
  return true;
}

void FrameOverlay::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vao_ = vbo_ = 0;
  program_.Release();
  glTried_ = glOk_ = false;
}

void FrameOverlay::Quad(float x, float y, float w, float h, const float c[4]) {
  const float corners[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}};
  for (auto& p : corners) verts_.insert(verts_.end(), {p[0], p[1], c[0], c[1], c[2], c[3]});
}

void FrameOverlay::Draw(int width, int height, const std::string& extraLine) {
  if (width <= 0 || height <= 0 || !EnsureGl()) return;
  verts_.clear();
  const float scale = 2.0f;  // text pixels per font pixel
  const float panelW = 480, panelH = 150, left = 12;
  const float top = static_cast<float>(height) - 12;
  const float panel[4] = {0.05f, 0.07f, 0.12f, 0.72f};
  Quad(left, top - panelH, panelW, panelH, panel);

  // Bars, newest on the right; 33 ms fills the graph.
  const float graphH = 60, graphY = top - panelH + 10, barW = (panelW - 20) / kHistory;
  for (int i = 0; i < count_; ++i) {
    // Walks from oldest to newest. Adding kHistory keeps the index from going negative: full with
    // next_ = 5, i = 0 gives 5 - 120 + 0 + 120 = 5.
    int idx = (next_ - count_ + i + kHistory) % kHistory;
    float s = frames_[static_cast<size_t>(idx)];
    // A 25 ms frame fills three quarters of the graph, 45 pixels; anything beyond two budgets is
    // clipped at the top.
    float h = std::min(s / (2 * kBudget), 1.0f) * graphH;
    const float ok[4] = {0.35f, 0.85f, 0.45f, 0.95f}, slow[4] = {1.0f, 0.62f, 0.18f, 0.95f},
                bad[4] = {0.95f, 0.25f, 0.25f, 0.95f};
    // The 5% tolerance keeps frames that jitter around the budget green, up to 17.5 ms.
    const float* c = s <= kBudget * 1.05f ? ok : (s <= 2 * kBudget ? slow : bad);
    Quad(left + 10 + (kHistory - count_ + i) * barW, graphY, std::max(barW - 1, 1.0f), std::max(h, 1.0f), c);
  }
  const float line[4] = {1, 1, 1, 0.6f};
  // Full height stands for two budgets, so half height marks one.
  Quad(left + 10, graphY + graphH * 0.5f, panelW - 20, 1.5f, line);

  // Text: stb_easy_font lays out quads with y growing downwards, in font pixels.
  float last = count_ ? frames_[static_cast<size_t>((next_ + kHistory - 1) % kHistory)] : 0;
  float median = MedianSeconds();
  char text[256];
  std::snprintf(text, sizeof(text), "frame %.1f ms   median %.1f ms   %.0f fps\n%s", last * 1000.0f,
                median * 1000.0f, median > 0 ? 1.0f / median : 0.0f, extraLine.c_str());
  textScratch_.resize(64 * 1024);
  int quads = stb_easy_font_print(0, 0, text, nullptr, textScratch_.data(), static_cast<int>(textScratch_.size()));
  const float white[4] = {1, 1, 1, 1};
  for (int q = 0; q < quads; ++q) {
    // A glyph quad is four 16-byte vertices, x and y first; vertices 0 and 2 are opposite corners.
    // The 64 KB scratch holds 1024 such quads.
    const char* v = textScratch_.data() + static_cast<size_t>(q) * 4 * 16;
    float x0, y0, x1, y1;
    std::memcpy(&x0, v, 4);
    std::memcpy(&y0, v + 4, 4);
    std::memcpy(&x1, v + 2 * 16, 4);
    std::memcpy(&y1, v + 2 * 16 + 4, 4);
    // Flips y: the larger font coordinate y1 is the lower edge on screen, which Quad takes as its
    // origin.
    float px = left + 10 + x0 * scale, py = top - 10 - y1 * scale;
    Quad(px, py, (x1 - x0) * scale, (y1 - y0) * scale, white);
  }

  program_.Use();
  program_.Set("u_screen", Vector2{static_cast<float>(width), static_cast<float>(height)});
  glViewport(0, 0, width, height);
  // Depth testing, culling and scissoring are still off when Draw returns.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 6));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_BLEND);
  glUseProgram(0);
}

}  // namespace engine
