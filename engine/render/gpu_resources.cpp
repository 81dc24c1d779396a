// Vaulter render — the GPU copies of meshes and pictures: uploaded when first drawn, freed once unused.
#include "engine/render/render_system_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/render/image_io.h"

namespace engine {

using namespace render_detail;

GLuint RenderSystem::Impl::Texture(const std::string& path, bool skyTexture) {
  if (path.empty()) return whiteTex;
  auto& cache = skyTexture ? skyTextures : textures;  // sky pictures clamp at the poles, so they are kept apart
  if (auto it = cache.find(path); it != cache.end()) return it->second ? it->second : whiteTex;
  Image img;
  std::string error;
  std::string full = Resources::FullPath(path, ".png");
  if (full.empty()) error = "\"" + path + "\" leaves the resource folder";
  else LoadPng(full, &img, &error);
  if (img.empty()) {
    Debug::LogError("Texture \"" + path + "\" could not be loaded, drawing it white: " + error);
    cache[path] = 0;
    return whiteTex;
  }
  // Rows bottom-up, so that texture coordinate v = 0 is the bottom of the picture.
  std::vector<uint8_t> flipped(img.rgba.size());
  size_t row = static_cast<size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y)
    std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                img.rgba.data() + static_cast<size_t>(img.height - 1 - y) * row, row);
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  // Trilinear even on a software renderer, where one level per pixel would read half the texels: the step between
  // levels shows as a band across the white edge stripes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, skyTexture ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  if (maxAnisotropy > 1 && !skyTexture)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(maxAnisotropy, 8.0f));
  glBindTexture(GL_TEXTURE_2D, 0);
  cache[path] = tex;
  return tex;
}

GpuMesh* RenderSystem::Impl::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes[mesh->uid()];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    for (int loc = 4; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBindVertexArray(0);
    g.owner = mesh;
  }
  if (g.version == mesh->version()) return g.valid ? &g : nullptr;
  g.version = mesh->version();
  if (std::string why = mesh->Validate(); !why.empty()) {
    if (reportedMeshes.insert(mesh->uid()).second)
      Debug::LogError("Mesh \"" + mesh->name + "\" is not drawn: " + why);
    g.valid = false;
    return nullptr;
  }
  const auto& pos = mesh->vertices();
  const auto& nrm = mesh->normals();
  const auto& uv = mesh->uv();
  const auto& col = mesh->colors();
  vertexScratch.resize(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    GpuVertex& v = vertexScratch[i];
    v.pos[0] = pos[i].x; v.pos[1] = pos[i].y; v.pos[2] = pos[i].z;
    Vector3 n = nrm.empty() ? Vector3::up() : nrm[i];
    v.normal[0] = n.x; v.normal[1] = n.y; v.normal[2] = n.z;
    Vector2 t = uv.empty() ? Vector2{} : uv[i];
    v.uv[0] = t.x; v.uv[1] = t.y;
    Color c = col.empty() ? Color::white() : col[i];
    v.color[0] = ToByte(c.r); v.color[1] = ToByte(c.g); v.color[2] = ToByte(c.b); v.color[3] = ToByte(c.a);
  }
  const auto& idx = mesh->triangles();
  size_t vbytes = vertexScratch.size() * sizeof(GpuVertex);
  size_t ibytes = idx.size() * sizeof(int);
  GLenum usage = mesh->dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  if (vbytes > g.vboBytes || !mesh->dynamic) {
    // Dynamic meshes grow their buffers with room to spare; static ones get exactly what they need.
    size_t cap = mesh->dynamic ? std::max(vbytes, g.vboBytes * 3 / 2) : vbytes;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap), nullptr, usage);
    g.vboBytes = cap;
  }
  if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertexScratch.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  if (ibytes > g.eboBytes || !mesh->dynamic) {
    size_t cap = mesh->dynamic ? std::max(ibytes, g.eboBytes * 3 / 2) : ibytes;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap), nullptr, usage);
    g.eboBytes = cap;
  }
  if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), idx.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  g.indexCount = static_cast<GLsizei>(idx.size());
  g.vertexCount = static_cast<int>(pos.size());
  g.valid = true;
  return &g;
}

void RenderSystem::Impl::Sweep() {
  // Renderers not seen for a while (destroyed or hidden) leave the stillness table.
  for (auto it = motion.begin(); it != motion.end();)
    it = frameNumber - it->second.seenFrame > 120 ? motion.erase(it) : std::next(it);
  // Shadow stand-ins go with the meshes they stand in for (and their GPU copies with them, below).
  for (auto it = shadowProxies.begin(); it != shadowProxies.end();) {
    auto gpu = meshes.find(it->first);
    it = gpu == meshes.end() || gpu->second.owner.expired() ? shadowProxies.erase(it) : std::next(it);
  }
  // Meshes are owned by the game (shared pointers); their GPU copies go once the last owner let go.
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      reportedMeshes.erase(it->first);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
