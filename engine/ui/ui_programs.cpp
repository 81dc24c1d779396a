/*
 * Builds one GL program per draw mode from a single pair of shader sources, cut down by
 * preprocessor defines, and makes them current on request. Build has to succeed before Use.
 * SetFrame only stores the sizes and bumps a counter; Use uploads them to a program the first time
 * it is picked after that, so a mode with no batches costs no uniform calls.
 */
#include "engine/ui/ui_programs.h"

namespace engine::ui {

namespace {

// Every primitive of the UI has one colour, so colours are flat: nothing to interpolate per pixel.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
uniform vec2 uScreen;
uniform vec2 uAtlasSize;
flat out vec4 vColor;
#if defined(SPRITE) || defined(GLYPH)
out vec2 vUV;
#endif
#ifdef SHAPE
out vec2 vLocal;
flat out vec4 vShape;
#endif
void main() {
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
#ifdef GLYPH
  vUV = aUV / uAtlasSize;
#elif defined(SPRITE)
  vUV = aUV;
#endif
#ifdef SHAPE
  vLocal = aLocal;
  vShape = aShape;
#endif
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// roundedBox gives the signed distance to the edge, negative inside: with half size 50 × 20 and
// radius 10 the centre gets q = (-40, -10), so 0 - 10 - 10 = -20. A soft edge fades from -softness
// to +softness around it; a crisp one divides by fwidth, making the ramp about one pixel wide at
// any scale. Coverage multiplies all four channels, which keeps the colour premultiplied.
const char* kFragmentShader = R"(
flat in vec4 vColor;
#if defined(SPRITE) || defined(GLYPH)
in vec2 vUV;
#endif
#ifdef SHAPE
in vec2 vLocal;
flat in vec4 vShape;   // half width, half height, corner radius, softness
#endif
uniform sampler2D uTex;
uniform sampler2D uAtlas;
out vec4 fragColor;
#ifdef SHAPE
float roundedBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#endif
void main() {
  vec4 c = vColor;
#ifdef GLYPH
  c *= texture(uAtlas, vUV).r;
#elif defined(SPRITE)
  c *= texture(uTex, vUV);
#endif
#ifdef SHAPE
  float d = roundedBox(vLocal, vShape.xy, vShape.z);
  float a;
  if (vShape.w > 0.0) {
    a = 1.0 - smoothstep(-vShape.w, vShape.w, d);
  } else {
    a = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
  }
  c *= a;
#endif
  fragColor = c;
}
)";

const char* Defines(DrawMode mode) {
  switch (mode) {
    case DrawMode::Textured: return "#define SPRITE\n";
    case DrawMode::Glyph: return "#define GLYPH\n";
    case DrawMode::Shape: return "#define SPRITE\n#define SHAPE\n";
    case DrawMode::Solid: return "";
    case DrawMode::ShapeSolid: return "#define SHAPE\n";
  }
  return "";
}

GLuint Compile(GLenum type, DrawMode mode, const char* body, std::string* error) {
  // GLSL wants #version ahead of everything else, so the defines go between it and the body.
  const char* parts[3] = {"#version 330 core\n", Defines(mode), body};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of UI mode " +
             std::to_string(static_cast<int>(mode)) + " does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool UIPrograms::Build(std::string* error) {
  for (int i = 0; i < kDrawModeCount; ++i) {
    const auto mode = static_cast<DrawMode>(i);
    GLuint vs = Compile(GL_VERTEX_SHADER, mode, kVertexShader, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, mode, kFragmentShader, error) : 0;
    if (!fs) {
      if (vs) glDeleteShader(vs);
      return false;
    }
    Program& p = programs_[i];
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion here and goes away with its program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      *error = "the program of UI mode " + std::to_string(i) + " does not link";
      // The id stays in programs_, so Release can still delete this program and the ones built
      // before it.
      return false;
    }
    glUseProgram(p.id);
    p.uScreen = glGetUniformLocation(p.id, "uScreen");
    p.uAtlasSize = glGetUniformLocation(p.id, "uAtlasSize");
    // Texture units are fixed once here: sprites on 0, the atlas on 1. The renderer must bind to
    // the same units.
    glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uAtlas"), 1);
  }
  return true;
}

void UIPrograms::Release() {
  for (Program& p : programs_) {
    if (p.id) glDeleteProgram(p.id);
    p = {};
  }
}

void UIPrograms::SetFrame(float screenW, float screenH, int atlasW, int atlasH) {
  screenW_ = screenW;
  screenH_ = screenH;
  // The glyph shader divides by the atlas size, so it is kept at 1 or more.
  atlasW_ = atlasW > 0 ? atlasW : 1;
  atlasH_ = atlasH > 0 ? atlasH : 1;
  ++frame_;
}

void UIPrograms::Use(DrawMode mode) {
  Program& p = programs_[static_cast<int>(mode)];
  glUseProgram(p.id);
  if (p.frame == frame_) return;
  glUniform2f(p.uScreen, screenW_, screenH_);
  // Only the glyph shader uses uAtlasSize; elsewhere its location is -1.
  if (p.uAtlasSize >= 0) glUniform2f(p.uAtlasSize, static_cast<float>(atlasW_), static_cast<float>(atlasH_));
  p.frame = frame_;
}

}  // namespace engine::ui
