// Vaulter render — a linked GLSL program with its uniform locations looked up once (internal to engine/render).
#pragma once

#include <epoxy/gl.h>

#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Compiles and links; false with the compiler's log in `error` (naming `name`).
  bool Build(const std::string& name, const char* vertex, const char* fragment, std::string* error);
  /// Frees the GL program (only with the context current).
  void Release();
  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }

  /// Looked up once per name; names are string literals, keyed by address (no allocation per frame).
  GLint Location(const char* uniform);
  void Set(const char* u, int v) { glUniform1i(Location(u), v); }
  void Set(const char* u, float v) { glUniform1f(Location(u), v); }
  void Set(const char* u, Vector2 v) { glUniform2f(Location(u), v.x, v.y); }
  void Set(const char* u, Vector3 v) { glUniform3f(Location(u), v.x, v.y, v.z); }
  void Set(const char* u, Vector4 v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
  void Set(const char* u, const Matrix4x4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, m.data()); }

 private:
  GLuint id_ = 0;
  std::unordered_map<const char*, GLint> locations_;
};

/// A colour as designers write it to linear light, with the renderer's gamma of 2 (see gl_shaders.h).
inline Vector3 Linear(Color c) {
  auto f = [](float v) { return v <= 0 ? 0.0f : v * v; };
  return {f(c.r), f(c.g), f(c.b)};
}

}  // namespace engine::gl
