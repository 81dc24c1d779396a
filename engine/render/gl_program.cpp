/*
 * Compiles a vertex and a fragment shader, links them into one program and caches its uniform
 * locations. Build puts the new program in place only once linking has succeeded, so a failed
 * rebuild leaves the previous one usable.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace engine::gl {

namespace {
bool Compile(GLenum type, const char* source, GLuint* out, std::string* log) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still reads as a valid empty string.
    std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    *log = buf.data();
    glDeleteShader(s);
    return false;
  }
  *out = s;
  return true;
}
}  // namespace

Program::~Program() = default;  // GL objects are released explicitly, while the context is known to be alive

void Program::Release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
}

// `error` is written without a null check and only on failure.
bool Program::Build(const std::string& name, const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = 0, fs = 0;
  std::string log;
  if (!Compile(GL_VERTEX_SHADER, vertex, &vs, &log)) {
    *error = name + " vertex shader: " + log;
    return false;
  }
  if (!Compile(GL_FRAGMENT_SHADER, fragment, &fs, &log)) {
    glDeleteShader(vs);
    *error = name + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(p, len, nullptr, buf.data());
    *error = name + " link: " + buf.data();
    glDeleteProgram(p);
    return false;
  }
  // Also empties the location cache, since locations belong to the program that was queried.
  Release();
  id_ = p;
  return true;
}

GLint Program::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  // A missing uniform is cached too, as -1, which glUniform calls silently ignore.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine::gl
