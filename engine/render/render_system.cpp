#include "engine/render/render_system.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_world.h"

namespace engine {

namespace render_detail {
namespace {
bool g_contextAlive = false;
}
bool ContextAlive() { return g_contextAlive; }
void SetContextAlive(bool alive) { g_contextAlive = alive; }
}  // namespace render_detail

namespace {

// Interleaved vertex of every uploaded mesh.
struct GpuVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
static_assert(sizeof(GpuVertex) == 36);

// Per-instance data of a mesh draw: model matrix, linear colour, linear emission.
constexpr int kInstanceFloats = 24;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// Per-particle data: position and size, linear colour, streak axis and spin.
constexpr int kParticleFloats = 12;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  size_t vboBytes = 0, eboBytes = 0;
  uint64_t version = 0;
  GLsizei indexCount = 0;
  int vertexCount = 0;
  bool valid = false;
  std::weak_ptr<Mesh> owner;
};

/// One renderer ready to draw this frame.
struct Drawable {
  const Material* material;
  const Mesh* mesh;  // owned by its MeshFilter for the whole frame
  GpuMesh* gpu;
  uint64_t meshUid;
  float radius;      // of the world bounds, for choosing a level of detail
  bool still;        // has not moved (nor changed mesh) for half a second: its shadow can be kept
  uint64_t stillKey; // identity, mesh and pose, for the signature of the kept shadow map
  GLuint texture;
  Matrix4x4 model;
  Bounds bounds;
  int layer;
  float color[4];
  float emission[4];
};

/// A drawable as one camera or the shadow pass draws it: with the level of detail chosen for it.
struct Visible {
  int index;  // into drawables
  const Mesh* mesh;  // the level of detail drawn
  GpuMesh* gpu;
  uint64_t uid;
  float dist2;  // squared distance from the camera
};

/// A vertex of a merged batch: already in world space, with its renderer's colour and emission.
struct MergedVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
  float tint[4];
  float emission[3];
};
static_assert(sizeof(MergedVertex) == 64);

/// Small meshes drawn many times are merged on the CPU into one draw per batch: software renderers pay dearly for
/// every instance of an instanced draw, while a few big draws cost them little. Large meshes stay instanced.
constexpr int kMergeVertexLimit = 600;

/// The map of moving casters is fitted tightly round them (at least kMovingShadowMinRadius metres): only the
/// pixels in that small area pay for a second shadow lookup.
constexpr int kMovingShadowSize = 512;
constexpr float kMovingShadowMinRadius = 4.0f;

/// A GPU buffer refilled every frame. It keeps its storage and only grows: re-allocating megabytes each frame
/// costs a software renderer more in page faults than the drawing itself.
struct StreamBuffer {
  GLuint id = 0;
  size_t capacity = 0;
  void Fill(GLenum target, const void* data, size_t bytes) {
    glBindBuffer(target, id);
    if (bytes > capacity) {
      capacity = std::max(bytes + bytes / 2, static_cast<size_t>(64 * 1024));
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
};

/// The streams of one kind of pass. Each pass kind has its own, so that refilling one never waits for the GPU to
/// finish reading what another pass put there earlier in the frame.
struct StreamSet {
  StreamBuffer instances, vertices, indices;
  GLuint mergedVao = 0;
};
enum PassKind { kShadowPass = 0, kOpaquePass = 1, kTransparentPass = 2, kPassKinds = 3 };

/// One draw of a pass: a run of `order` with the same mesh and material, merged or instanced.
struct Batch {
  size_t begin, end;  // range of the pass's visible list
  bool merged;
  size_t first;       // merged: first index in the merged index stream; instanced: first instance
  size_t count;       // merged: index count
};

uint64_t Mix(uint64_t x) {
  // splitmix64's finaliser: spreads every input bit over the whole word.
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

uint64_t HashBytes(const void* data, size_t n, uint64_t seed) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = 1469598103934665603ull ^ seed;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

struct RenderSystem::Impl {
  bool initTried = false;
  bool initOk = false;
  int shadowSize = 2048;
  int builtShadowSize = 0;

  gl::Program lit, litMerged, shadow, sky, particle;
  GLuint particleVao = 0, particleQuadVbo = 0;
  GLuint skyVao = 0;
  GLuint stillShadowFbo = 0, stillShadowTex = 0;  // casters that stand still, kept from frame to frame
  GLuint movingShadowFbo = 0, movingShadowTex = 0;  // casters that move, drawn each frame round just them
  uint64_t stillSignature = 0;                   // of what stillShadowTex holds; 0: nothing valid
  bool shadowRegionSet = false;
  Vector3 shadowCenter, shadowLightDir;
  float shadowRegionRadius = 0;
  // Per renderer: the hash of its pose last frame and for how many frames it has not changed.
  struct Motion {
    uint64_t pose = 0;
    int stillFrames = 0;
    int seenFrame = 0;
  };
  std::unordered_map<uint64_t, Motion> motion;
  int frameNumber = 0;
  std::vector<Visible> stillCasters, movingCasters;
  // This frame's shadow map, shared by every camera.
  struct FrameShadow {
    bool done = false;
    bool on = false;
    float radius = 1;
    Matrix4x4 lightViewProj;
    bool movingOn = false;
    Matrix4x4 movingLightViewProj;
  } frameShadow;
  GLuint whiteTex = 0;
  float maxAnisotropy = 0;
  bool softwareRenderer = false;

  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<std::string, GLuint> textures, skyTextures;  // 0: failed to load (drawn white)
  std::unordered_set<uint64_t> reportedMeshes;
  int framesSinceSweep = 0;
  bool shadowsActive = false;  // the current camera has a shadow map this frame

  // Per-frame scratch, reused so that a steady frame allocates nothing.
  std::vector<Drawable> drawables;
  std::vector<Visible> opaque, transparent, casters;
  std::vector<float> instances;
  std::vector<Batch> batches;
  std::vector<MergedVertex> mergedVerts;
  std::vector<float> mergedShadowVerts;
  std::vector<uint32_t> mergedIdx;
  StreamSet streams[kPassKinds];
  StreamBuffer particleStream;
  std::vector<GpuVertex> vertexScratch;
  std::vector<float> particleData;
  std::vector<size_t> particleRanges;  // first particle of each system in particleData
  std::vector<std::pair<float, ParticleSystem*>> particleOrder;
  std::vector<Camera*> cameras;

  Stats stats;

  // ---- set-up ----
  bool Init();
  void BuildShadowTarget();
  void Release();
  GLuint Texture(const std::string& path, bool sky);
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  void Sweep();

  // ---- frame ----
  void Gather();
  void DrawCamera(Camera& cam, int width, int height);
  void DrawBatches(const std::vector<Visible>& order, PassKind pass);
  Visible Pick(int index, int level, float dist2);
  void DrawShadowCasters(const std::vector<Visible>& list, const Matrix4x4& lightViewProj, GLuint fbo, int size);
  void UpdateShadows(const Matrix4x4& lightViewProj, uint64_t regionKey, Vector3 lightDir);
  void DrawParticles(Camera& cam, const Matrix4x4& viewProj, Vector3 camPos, const SceneLighting& lighting);
  void AppendInstances(const std::vector<Visible>& order, size_t begin, size_t end);
  void AppendMerged(const std::vector<Visible>& order, size_t begin, size_t end, bool positionsOnly);
  void UploadStreams(PassKind pass);
  void UseIdentityModel();
  void BindInstanceAttributes(GLuint buffer, GLintptr offsetBytes);
  void RestoreState(int width, int height);
};

// ---------------------------------------------------------------------------------------------------------------------

bool RenderSystem::Impl::Init() {
  initTried = true;
  std::string error;
  if (!lit.Build("lit", gl::kLitVertex, gl::kLitFragment, &error) ||
      !litMerged.Build("lit merged", gl::kLitMergedVertex, gl::kLitFragment, &error) ||
      !shadow.Build("shadow", gl::kShadowVertex, gl::kShadowFragment, &error) ||
      !sky.Build("sky", gl::kSkyVertex, gl::kSkyFragment, &error) ||
      !particle.Build("particle", gl::kParticleVertex, gl::kParticleFragment, &error)) {
    Debug::LogError("RenderSystem: a shader did not build, the 3D scene will not be drawn: " + error);
    return false;
  }
  glGenVertexArrays(1, &skyVao);

  // Particles: one quad, drawn once per particle.
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleQuadVbo);
  glGenBuffers(1, &particleStream.id);
  glBindVertexArray(particleVao);
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleStream.id);
  for (int k = 0; k < 3; ++k) {
    glEnableVertexAttribArray(1 + k);
    glVertexAttribPointer(1 + k, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(k * 4 * sizeof(float))));
    glVertexAttribDivisor(1 + k, 1);
  }
  glBindVertexArray(0);

  // Merged batches: world-space vertices streamed each frame; the model matrix attributes stay constant (identity).
  for (int k = 0; k < kPassKinds; ++k) {
    StreamSet& set = streams[k];
    glGenBuffers(1, &set.instances.id);
    glGenBuffers(1, &set.vertices.id);
    glGenBuffers(1, &set.indices.id);
    glGenVertexArrays(1, &set.mergedVao);
    glBindVertexArray(set.mergedVao);
    glBindBuffer(GL_ARRAY_BUFFER, set.vertices.id);
    if (k == kShadowPass) {
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    } else {
      auto attrib = [](GLuint loc, GLint n, GLenum type, GLboolean norm, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, sizeof(MergedVertex), reinterpret_cast<void*>(offset));
      };
      attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(MergedVertex, pos));
      attrib(1, 3, GL_FLOAT, GL_FALSE, offsetof(MergedVertex, normal));
      attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(MergedVertex, uv));
      attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MergedVertex, color));
      attrib(8, 4, GL_FLOAT, GL_FALSE, offsetof(MergedVertex, tint));
      attrib(9, 3, GL_FLOAT, GL_FALSE, offsetof(MergedVertex, emission));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, set.indices.id);
    glBindVertexArray(0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // A white texel stands in for "no texture", so one shader path serves every material.
  glGenTextures(1, &whiteTex);
  glBindTexture(GL_TEXTURE_2D, whiteTex);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  // Anisotropic filtering keeps the road sharp towards the horizon and costs a GPU next to nothing, but a software
  // renderer pays for it many times over (it made the gallery's ground cost four times the rest of the frame).
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string rendererText = rendererName ? rendererName : "";
  softwareRenderer = rendererText.find("llvmpipe") != std::string::npos ||
                     rendererText.find("softpipe") != std::string::npos;
  if (!softwareRenderer && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);

  for (gl::Program* p : {&lit, &litMerged}) {
    p->Use();
    p->Set("u_tex", 0);
    p->Set("u_shadowMap", 1);
    p->Set("u_movingShadowMap", 3);
  }
  sky.Use();
  sky.Set("u_tex", 2);
  glUseProgram(0);
  return true;
}

namespace {
/// A depth texture for shadow lookups (hardware comparison, bilinear PCF) and a framebuffer drawing into it.
bool MakeShadowTarget(int size, GLuint* fbo, GLuint* tex) {
  glGenTextures(1, tex);
  glBindTexture(GL_TEXTURE_2D, *tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *tex, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}
void FreeShadowTarget(GLuint* fbo, GLuint* tex) {
  if (*fbo) glDeleteFramebuffers(1, fbo);
  if (*tex) glDeleteTextures(1, tex);
  *fbo = *tex = 0;
}
}  // namespace

void RenderSystem::Impl::BuildShadowTarget() {
  if (builtShadowSize == shadowSize) return;
  FreeShadowTarget(&movingShadowFbo, &movingShadowTex);
  FreeShadowTarget(&stillShadowFbo, &stillShadowTex);
  stillSignature = 0;
  shadowRegionSet = false;
  builtShadowSize = shadowSize;
  if (shadowSize <= 0) return;
  if (!MakeShadowTarget(kMovingShadowSize, &movingShadowFbo, &movingShadowTex) ||
      !MakeShadowTarget(shadowSize, &stillShadowFbo, &stillShadowTex)) {
    Debug::LogWarning("RenderSystem: the shadow maps could not be made; shadows are off");
    FreeShadowTarget(&movingShadowFbo, &movingShadowTex);
    FreeShadowTarget(&stillShadowFbo, &stillShadowTex);
  }
}

void RenderSystem::Impl::Release() {
  for (auto& [uid, g] : meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
  }
  meshes.clear();
  for (auto* cache : {&textures, &skyTextures}) {
    for (auto& [path, tex] : *cache)
      if (tex) glDeleteTextures(1, &tex);
    cache->clear();
  }
  GLuint buffers[] = {particleQuadVbo, particleStream.id};
  glDeleteBuffers(2, buffers);
  for (StreamSet& set : streams) {
    GLuint ids[] = {set.instances.id, set.vertices.id, set.indices.id};
    glDeleteBuffers(3, ids);
    glDeleteVertexArrays(1, &set.mergedVao);
  }
  GLuint vaos[] = {particleVao, skyVao};
  glDeleteVertexArrays(2, vaos);
  FreeShadowTarget(&movingShadowFbo, &movingShadowTex);
  FreeShadowTarget(&stillShadowFbo, &stillShadowTex);
  if (whiteTex) glDeleteTextures(1, &whiteTex);
  lit.Release();
  litMerged.Release();
  shadow.Release();
  sky.Release();
  particle.Release();
}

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

// ---- frame -------------------------------------------------------------------------------------------------------

void RenderSystem::Impl::Gather() {
  drawables.clear();
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  world->renderers.ForEachActive([&](MeshRenderer& r) {
    MeshFilter* f = r.filter();
    if (!f) return;
    const MeshPtr& mesh = f->sharedMesh();
    if (!mesh || mesh->triangles().empty()) return;
    GpuMesh* gpu = Upload(mesh);
    if (!gpu || gpu->indexCount == 0) return;
    const Material& m = r.activeMaterial();
    Drawable d;
    d.material = &m;
    d.mesh = mesh.get();
    d.gpu = gpu;
    d.meshUid = mesh->uid();
    d.texture = Texture(m.texture, false);
    d.model = r.transform().localToWorldMatrix();
    d.bounds = mesh->bounds().Transformed(d.model);
    d.radius = d.bounds.extents.magnitude();
    // Stillness: the same pose and mesh as in the last frames.
    ObjectTable::Id id = r.instanceId();
    uint64_t key = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    uint64_t pose = HashBytes(d.model.data(), 16 * sizeof(float), mesh->uid() * 0x9E3779B97F4A7C15ull ^ mesh->version());
    Motion& mo = motion[key];
    mo.stillFrames = (mo.pose == pose && mo.seenFrame == frameNumber - 1) ? mo.stillFrames + 1 : 0;
    mo.pose = pose;
    mo.seenFrame = frameNumber;
    // Half a second without change: things that move in steps (a door, a car waiting at a gate) are not
    // mistaken for scenery, which would redraw the kept shadows at every step.
    d.still = mo.stillFrames >= 30;
    d.stillKey = Mix(key ^ Mix(pose));
    d.layer = r.gameObject().layer();
    Vector3 c = gl::Linear(m.color), e = gl::Linear(m.emission);
    d.color[0] = c.x; d.color[1] = c.y; d.color[2] = c.z; d.color[3] = m.color.a;
    d.emission[0] = e.x; d.emission[1] = e.y; d.emission[2] = e.z; d.emission[3] = 0;
    drawables.push_back(d);
  });
}

Visible RenderSystem::Impl::Pick(int index, int level, float dist2) {
  const Drawable& d = drawables[static_cast<size_t>(index)];
  Visible v{index, d.mesh, d.gpu, d.meshUid, dist2};
  const auto& lods = d.mesh->lods;
  if (level <= 0 || lods.empty()) return v;
  const MeshPtr& lod = lods[static_cast<size_t>(std::min<int>(level, static_cast<int>(lods.size())) - 1)];
  if (!lod) return v;
  if (GpuMesh* g = Upload(lod); g && g->indexCount > 0) {
    v.mesh = lod.get();
    v.gpu = g;
    v.uid = lod->uid();
  }
  return v;
}

void RenderSystem::Impl::BindInstanceAttributes(GLuint buffer, GLintptr offsetBytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (int k = 0; k < 6; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(offsetBytes + static_cast<GLintptr>(k * 4 * sizeof(float))));
}

namespace {
/// Draws that may share one instanced call: same mesh, texture and shading switches.
bool SameBatch(const Visible& va, const Drawable& a, const Visible& vb, const Drawable& b) {
  const Material& x = *a.material;
  const Material& y = *b.material;
  return va.uid == vb.uid && a.texture == b.texture && x.vertexColors == y.vertexColors &&
         x.unlit == y.unlit && x.receiveShadows == y.receiveShadows && x.doubleSided == y.doubleSided &&
         x.textureScale == y.textureScale;
}
}  // namespace

void RenderSystem::Impl::AppendInstances(const std::vector<Visible>& order, size_t begin, size_t end) {
  size_t at = instances.size();
  instances.resize(at + (end - begin) * kInstanceFloats);
  float* out = instances.data() + at;
  for (size_t k = begin; k < end; ++k) {
    const Drawable& d = drawables[static_cast<size_t>(order[k].index)];
    std::memcpy(out, d.model.data(), 16 * sizeof(float));
    std::memcpy(out + 16, d.color, 4 * sizeof(float));
    std::memcpy(out + 20, d.emission, 4 * sizeof(float));
    out += kInstanceFloats;
  }
}

void RenderSystem::Impl::AppendMerged(const std::vector<Visible>& order, size_t begin, size_t end,
                                      bool positionsOnly) {
  for (size_t k = begin; k < end; ++k) {
    const Visible& v = order[k];
    const Drawable& d = drawables[static_cast<size_t>(v.index)];
    const Mesh& mesh = *v.mesh;
    const auto& pos = mesh.vertices();
    const float(*m)[4] = d.model.m;
    size_t base = positionsOnly ? mergedShadowVerts.size() / 3 : mergedVerts.size();
    if (positionsOnly) {
      size_t at = mergedShadowVerts.size();
      mergedShadowVerts.resize(at + pos.size() * 3);
      float* out = mergedShadowVerts.data() + at;
      for (const Vector3& p : pos) {
        *out++ = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        *out++ = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        *out++ = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
      }
    } else {
      const auto& nrm = mesh.normals();
      const auto& uv = mesh.uv();
      const auto& col = mesh.colors();
      // Normals go through the inverse transpose of the upper 3×3 (its cofactor matrix; the scale drops out when
      // they are normalised).
      float c[3][3];
      c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
      c[0][1] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
      c[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
      c[1][0] = m[2][1] * m[0][2] - m[2][2] * m[0][1];
      c[1][1] = m[2][2] * m[0][0] - m[2][0] * m[0][2];
      c[1][2] = m[2][0] * m[0][1] - m[2][1] * m[0][0];
      c[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
      c[2][1] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
      c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
      size_t at = mergedVerts.size();
      mergedVerts.resize(at + pos.size());
      MergedVertex* out = mergedVerts.data() + at;
      for (size_t i = 0; i < pos.size(); ++i, ++out) {
        const Vector3& p = pos[i];
        out->pos[0] = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        out->pos[1] = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        out->pos[2] = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
        Vector3 n = nrm.empty() ? Vector3::up() : nrm[i];
        float nx = c[0][0] * n.x + c[1][0] * n.y + c[2][0] * n.z;
        float ny = c[0][1] * n.x + c[1][1] * n.y + c[2][1] * n.z;
        float nz = c[0][2] * n.x + c[1][2] * n.y + c[2][2] * n.z;
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        float inv = len > 1e-20f ? 1.0f / len : 0.0f;
        out->normal[0] = nx * inv;
        out->normal[1] = ny * inv;
        out->normal[2] = nz * inv;
        Vector2 t = uv.empty() ? Vector2{} : uv[i];
        out->uv[0] = t.x;
        out->uv[1] = t.y;
        Color vc = col.empty() ? Color::white() : col[i];
        out->color[0] = ToByte(vc.r); out->color[1] = ToByte(vc.g); out->color[2] = ToByte(vc.b);
        out->color[3] = ToByte(vc.a);
        std::memcpy(out->tint, d.color, sizeof(out->tint));
        std::memcpy(out->emission, d.emission, sizeof(out->emission));
      }
    }
    for (int idx : mesh.triangles()) mergedIdx.push_back(static_cast<uint32_t>(base + static_cast<size_t>(idx)));
  }
}

void RenderSystem::Impl::UploadStreams(PassKind pass) {
  StreamSet& set = streams[pass];
  glBindVertexArray(0);
  if (!instances.empty()) set.instances.Fill(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(float));
  if (!mergedIdx.empty()) {
    if (pass == kShadowPass)
      set.vertices.Fill(GL_ARRAY_BUFFER, mergedShadowVerts.data(), mergedShadowVerts.size() * sizeof(float));
    else
      set.vertices.Fill(GL_ARRAY_BUFFER, mergedVerts.data(), mergedVerts.size() * sizeof(MergedVertex));
    set.indices.Fill(GL_ELEMENT_ARRAY_BUFFER, mergedIdx.data(), mergedIdx.size() * sizeof(uint32_t));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void RenderSystem::Impl::UseIdentityModel() {
  // Attributes 4–7 (the model matrix columns) are not arrays in the merged layouts: their constant value applies.
  glVertexAttrib4f(4, 1, 0, 0, 0);
  glVertexAttrib4f(5, 0, 1, 0, 0);
  glVertexAttrib4f(6, 0, 0, 1, 0);
  glVertexAttrib4f(7, 0, 0, 0, 1);
}

void RenderSystem::Impl::DrawBatches(const std::vector<Visible>& order, PassKind pass) {
  const bool transparentPass = pass == kTransparentPass;
  if (order.empty()) return;
  // Plan the pass: runs of the same mesh and material, merged when their mesh is small and they are several.
  batches.clear();
  instances.clear();
  mergedVerts.clear();
  mergedIdx.clear();
  for (size_t i = 0; i < order.size();) {
    const Drawable& first = drawables[static_cast<size_t>(order[i].index)];
    size_t j = i + 1;
    while (j < order.size() && SameBatch(order[i], first, order[j], drawables[static_cast<size_t>(order[j].index)]))
      ++j;
    bool merge = j - i >= 2 && order[i].gpu->vertexCount <= kMergeVertexLimit;
    Batch b{i, j, merge, 0, 0};
    if (merge) {
      b.first = mergedIdx.size();
      AppendMerged(order, i, j, false);
      b.count = mergedIdx.size() - b.first;
    } else {
      b.first = instances.size() / kInstanceFloats;
      AppendInstances(order, i, j);
    }
    batches.push_back(b);
    i = j;
  }
  UploadStreams(pass);

  bool cullOn = true;
  glEnable(GL_CULL_FACE);
  gl::Program* current = nullptr;
  for (const Batch& b : batches) {
    const Visible& head = order[b.begin];
    const Drawable& first = drawables[static_cast<size_t>(head.index)];
    const Material& m = *first.material;
    if (m.doubleSided == cullOn) {
      cullOn = !m.doubleSided;
      if (cullOn) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    gl::Program& prog = b.merged ? litMerged : lit;
    if (&prog != current) {
      prog.Use();
      current = &prog;
    }
    prog.Set("u_texScale", m.textureScale);
    prog.Set("u_vertexColors", m.vertexColors ? 1 : 0);
    prog.Set("u_unlit", m.unlit ? 1 : 0);
    prog.Set("u_shadowed", (m.receiveShadows && shadowsActive) ? 1 : 0);
    prog.Set("u_transparent", transparentPass ? 1 : 0);
    prog.Set("u_textured", first.texture != whiteTex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, first.texture);
    if (b.merged) {
      glBindVertexArray(streams[pass].mergedVao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(b.first * sizeof(uint32_t)));
    } else {
      glBindVertexArray(head.gpu->vao);
      BindInstanceAttributes(streams[pass].instances.id, static_cast<GLintptr>(b.first * kInstanceStride));
      glDrawElementsInstanced(GL_TRIANGLES, head.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.end - b.begin));
    }
    ++stats.drawCalls;
    stats.meshesDrawn += static_cast<int>(b.end - b.begin);
    stats.triangles += b.merged ? static_cast<int>(b.count / 3)
                                : head.gpu->indexCount / 3 * static_cast<int>(b.end - b.begin);
  }
}

void RenderSystem::Impl::DrawShadowCasters(const std::vector<Visible>& listIn, const Matrix4x4& lightViewProj,
                                           GLuint fbo, int size) {
  casters = listIn;
  std::sort(casters.begin(), casters.end(), [](const Visible& a, const Visible& b) { return a.uid < b.uid; });
  batches.clear();
  instances.clear();
  mergedShadowVerts.clear();
  mergedIdx.clear();
  for (size_t i = 0; i < casters.size();) {
    size_t j = i + 1;
    while (j < casters.size() && casters[j].uid == casters[i].uid) ++j;
    bool merge = j - i >= 2 && casters[i].gpu->vertexCount <= kMergeVertexLimit;
    Batch b{i, j, merge, 0, 0};
    if (merge) {
      b.first = mergedIdx.size();
      AppendMerged(casters, i, j, true);
      b.count = mergedIdx.size() - b.first;
    } else {
      b.first = instances.size() / kInstanceFloats;
      AppendInstances(casters, i, j);
    }
    batches.push_back(b);
    i = j;
  }
  UploadStreams(kShadowPass);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both faces cast (thin planes and open track pieces too); the slope-scaled offset keeps lit faces clean.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadow.Use();
  shadow.Set("u_lightViewProj", lightViewProj);
  // All merged casters go in one draw: the shadow pass has no material state between them.
  if (!mergedIdx.empty()) {
    glBindVertexArray(streams[kShadowPass].mergedVao);
    UseIdentityModel();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mergedIdx.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.shadowDrawCalls;
  }
  for (const Batch& b : batches) {
    if (b.merged) continue;
    const Visible& head = casters[b.begin];
    glBindVertexArray(head.gpu->vao);
    BindInstanceAttributes(streams[kShadowPass].instances.id, static_cast<GLintptr>(b.first * kInstanceStride));
    glDrawElementsInstanced(GL_TRIANGLES, head.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.end - b.begin));
    ++stats.shadowDrawCalls;
  }
  stats.shadowCasters += static_cast<int>(casters.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Impl::UpdateShadows(const Matrix4x4& lightViewProj, uint64_t regionKey, Vector3 L) {
  // Casters that stand still are drawn into their map only when they (or the shadowed region) change. Moving
  // casters get a small map of their own, fitted round just them and redrawn every frame; the lit pass takes the
  // darker of the two. A car driving past a static track redraws one car, not the track.
  uint64_t signature = Mix(regionKey) | 1;  // never 0: 0 means "nothing kept"
  for (const Visible& v : stillCasters) signature += Mix(drawables[static_cast<size_t>(v.index)].stillKey ^ v.uid);
  if (signature != stillSignature) {
    DrawShadowCasters(stillCasters, lightViewProj, stillShadowFbo, shadowSize);
    stillSignature = signature;
  }
  frameShadow.movingOn = !movingCasters.empty();
  if (!frameShadow.movingOn) return;
  Bounds all = drawables[static_cast<size_t>(movingCasters[0].index)].bounds;
  for (const Visible& v : movingCasters) {
    const Bounds& b = drawables[static_cast<size_t>(v.index)].bounds;
    all.Encapsulate(b.min());
    all.Encapsulate(b.max());
  }
  float radius = std::max(all.extents.magnitude() * 1.05f + 0.1f, kMovingShadowMinRadius);
  Vector3 up = std::fabs(L.y) > 0.99f ? Vector3::forward() : Vector3::up();
  // Its depth range ends just behind the casters: everything further along the light reads as "behind them".
  float back = all.extents.magnitude() + 1.0f;
  Matrix4x4 view = Matrix4x4::LookAt(all.center - L * back, L, up);
  Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, back * 2.0f);
  frameShadow.movingLightViewProj = proj * view;
  DrawShadowCasters(movingCasters, frameShadow.movingLightViewProj, movingShadowFbo, kMovingShadowSize);
}

void RenderSystem::Impl::DrawParticles(Camera& cam, const Matrix4x4& viewProj, Vector3 camPos,
                                       const SceneLighting& lighting) {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  particleOrder.clear();
  world->particles.ForEachActive([&](ParticleSystem& ps) {
    if (ps.particleCount() == 0) return;
    if (!(static_cast<unsigned>(cam.cullingMask) & (1u << (ps.gameObject().layer() & 31)))) return;
    particleOrder.emplace_back((ps.transform().position() - camPos).sqrMagnitude(), &ps);
  });
  if (particleOrder.empty()) return;
  // Far effects first, so nearer smoke covers them.
  std::sort(particleOrder.begin(), particleOrder.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  Quaternion q = cam.transform().rotation();
  particle.Use();
  particle.Set("u_viewProj", viewProj);
  particle.Set("u_camPos", camPos);
  particle.Set("u_camRight", q * Vector3::right());
  particle.Set("u_camUp", q * Vector3::up());
  particle.Set("u_fog", lighting.fog ? 1 : 0);
  particle.Set("u_fogColor", gl::Linear(lighting.fogColor));
  particle.Set("u_fogRange", Vector2{lighting.fogStart, lighting.fogEnd});
  // Every system's particles into one stream first, then one draw per system from its part of it.
  particleData.clear();
  particleRanges.clear();
  for (auto& [dist, ps] : particleOrder) {
    ParticleSystem::Look look = ParticleSystem::LookOf(ps->kindId());
    int n = ps->particleCount();
    size_t at = particleData.size();
    particleData.resize(at + static_cast<size_t>(n) * kParticleFloats);
    particleRanges.push_back(at / kParticleFloats);
    Matrix4x4 toWorld = ps->worldSpace ? Matrix4x4::identity() : ps->transform().localToWorldMatrix();
    const ParticleSystem::Particle* parts = ps->particles();
    float* out = particleData.data() + at;
    for (int i = 0; i < n; ++i) {
      const auto& p = parts[i];
      Vector3 pos = ps->worldSpace ? p.position : toWorld.MultiplyPoint3x4(p.position);
      Vector3 vel = ps->worldSpace ? p.velocity : toWorld.MultiplyVector(p.velocity);
      Color c = ps->ColorOf(p);
      Vector3 lc = gl::Linear(c);
      Vector3 axis = look.streak ? vel * look.streakScale : Vector3::zero();
      float spin = p.variation * 6.2831853f + p.age * (p.variation - 0.5f);
      float v[kParticleFloats] = {pos.x, pos.y, pos.z, ps->SizeOf(p), lc.x, lc.y, lc.z, c.a, axis.x, axis.y, axis.z,
                                  spin};
      std::memcpy(out, v, sizeof(v));
      out += kParticleFloats;
    }
  }
  glBindVertexArray(0);
  particleStream.Fill(GL_ARRAY_BUFFER, particleData.data(), particleData.size() * sizeof(float));
  glBindVertexArray(particleVao);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (size_t k = 0; k < particleOrder.size(); ++k) {
    ParticleSystem* ps = particleOrder[k].second;
    ParticleSystem::Look look = ParticleSystem::LookOf(ps->kindId());
    int n = ps->particleCount();
    GLintptr offset = static_cast<GLintptr>(particleRanges[k] * kParticleFloats * sizeof(float));
    for (int a = 0; a < 3; ++a)
      glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                            reinterpret_cast<void*>(offset + static_cast<GLintptr>(a * 4 * sizeof(float))));
    if (look.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particle.Set("u_streak", look.streak ? 1 : 0);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    ++stats.drawCalls;
    stats.particles += n;
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void RenderSystem::Impl::DrawCamera(Camera& cam, int width, int height) {
  // The camera's rectangle on the drawable.
  Rect r = cam.rect;
  float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
  float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
  int vx = static_cast<int>(std::lround(x0 * width)), vy = static_cast<int>(std::lround(y0 * height));
  int vw = static_cast<int>(std::lround(x1 * width)) - vx, vh = static_cast<int>(std::lround(y1 * height)) - vy;
  if (vw <= 0 || vh <= 0) return;
  ++stats.cameras;

  SceneLighting lighting = RenderSettings::Current();
  Vector3 camPos = cam.transform().position();
  Quaternion camRot = cam.transform().rotation();
  float nearP = std::max(cam.nearClipPlane, 1e-3f), farP = std::max(cam.farClipPlane, nearP * 1.01f);
  Matrix4x4 view = cam.worldToCameraMatrix();
  Matrix4x4 proj = Matrix4x4::Perspective(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f),
                                          static_cast<float>(vw) / static_cast<float>(vh), nearP, farP);
  Matrix4x4 viewProj = proj * view;
  Frustum frustum = Frustum::FromMatrix(viewProj);

  // 1 clear.
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color c = cam.clearFlags == CameraClearFlags::Skybox ? lighting.sky.horizon : cam.clearColor;
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  // Visible renderers.
  opaque.clear();
  transparent.clear();
  unsigned mask = static_cast<unsigned>(cam.cullingMask);
  float layerLimit[Camera::kLayerCount];
  for (int l = 0; l < Camera::kLayerCount; ++l) {
    float d = cam.CullDistanceForLayer(l);
    layerLimit[l] = d * d;
  }
  // Level of detail from the size on screen: pixels covered by one metre at one metre's distance.
  const float pixelsPerMetre =
      static_cast<float>(vh) / (2.0f * std::tan(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f));
  auto levelFor = [&](const Drawable& d, float dist2) {
    float px = 2.0f * d.radius * pixelsPerMetre / std::max(std::sqrt(dist2), 0.01f);
    // Thresholds in pixels across: below them a finer mesh adds triangles nobody can see.
    return px > 140.0f ? 0 : (px > 56.0f ? 1 : (px > 24.0f ? 2 : 3));
  };
  for (size_t i = 0; i < drawables.size(); ++i) {
    const Drawable& d = drawables[i];
    int layer = d.layer & 31;
    float dist2 = (d.bounds.center - camPos).sqrMagnitude();
    if (!(mask & (1u << layer)) || dist2 > layerLimit[layer] || !frustum.Intersects(d.bounds)) {
      ++stats.meshesCulled;
      continue;
    }
    (d.material->transparent ? transparent : opaque).push_back(Pick(static_cast<int>(i), levelFor(d, dist2), dist2));
  }

  // 2 the sun's shadow map, once per frame: the first camera drawn (the lowest depth, normally the main view)
  // places it, and later cameras (overlays, mirrors) use the same one.
  Light* sun = Light::sun();
  Matrix4x4& lightViewProj = frameShadow.lightViewProj;
  bool& shadowsOn = frameShadow.on;
  float& shadowRadius = frameShadow.radius;
  if (!frameShadow.done && sun && sun->shadows && shadowSize > 0) {
    frameShadow.done = true;
    BuildShadowTarget();
    if (stillShadowFbo) {
      shadowsOn = true;
      Vector3 L = sun->direction().normalized();
      if (L.sqrMagnitude() < 0.5f) L = Vector3::down();
      float dist = std::max(sun->shadowDistance, 1.0f);
      // The shadowed region follows the camera lazily: it moves only once the wanted centre has drifted by a
      // fifth of its radius (it is made that much larger), so that between moves the kept map stays valid.
      float radius = dist * 0.72f;
      Vector3 fwd = camRot * Vector3::forward();
      Vector3 wanted = camPos + fwd * (dist * 0.45f);
      if (!shadowRegionSet || (wanted - shadowCenter).magnitude() > radius * 0.2f ||
          Vector3::Dot(L, shadowLightDir) < 0.99999f || std::fabs(radius - shadowRegionRadius) > 1e-4f) {
        shadowRegionSet = true;
        shadowCenter = wanted;
        shadowLightDir = L;
        shadowRegionRadius = radius;
      }
      shadowRadius = radius;
      Vector3 center = shadowCenter;
      Vector3 up = std::fabs(L.y) > 0.99f ? Vector3::forward() : Vector3::up();
      // Snap the centre to whole shadow texels so that shadows do not shimmer when the region moves.
      Vector3 rx = Vector3::Cross(up, L).normalized(), ry = Vector3::Cross(L, rx);
      float texel = 2.0f * shadowRadius / static_cast<float>(shadowSize);
      float cx = Vector3::Dot(center, rx), cy = Vector3::Dot(center, ry);
      center += rx * (std::floor(cx / texel) * texel - cx) + ry * (std::floor(cy / texel) * texel - cy);
      float back = shadowRadius + 250.0f;  // casters high above the shadowed area (floating track) still count
      Matrix4x4 lview = Matrix4x4::LookAt(center - L * back, L, up);
      Matrix4x4 lproj = Matrix4x4::Ortho(-shadowRadius, shadowRadius, -shadowRadius, shadowRadius, 0.0f,
                                         back + shadowRadius * 2.0f);
      lightViewProj = lproj * lview;
      Frustum lf = Frustum::FromMatrix(lightViewProj);
      stillCasters.clear();
      movingCasters.clear();
      for (size_t i = 0; i < drawables.size(); ++i) {
        const Drawable& d = drawables[i];
        int layer = d.layer & 31;
        if (!d.material->castShadows || d.material->transparent || !(mask & (1u << layer))) continue;
        float dist2 = (d.bounds.center - camPos).sqrMagnitude();
        if (dist2 > layerLimit[layer] || !lf.Intersects(d.bounds)) continue;
        // The level of detail follows the caster's size in shadow texels (not the camera), so that a still
        // caster keeps its mesh while the camera moves; shadows are soft, so coarse meshes do.
        float texels = 2.0f * d.radius / texel;
        int level = texels > 160.0f ? 0 : (texels > 64.0f ? 1 : (texels > 24.0f ? 2 : 3));
        (d.still ? stillCasters : movingCasters).push_back(Pick(static_cast<int>(i), level, dist2));
      }
      uint64_t regionKey = HashBytes(lightViewProj.data(), 16 * sizeof(float), static_cast<uint64_t>(shadowSize));
      UpdateShadows(lightViewProj, regionKey, L);
      glViewport(vx, vy, vw, vh);
      glEnable(GL_SCISSOR_TEST);
    }
  }

  // 3 opaque meshes, grouped into batches.
  // Grouped by batch, each batch front to back: nearer instances fill the depth buffer first, so the ones they
  // hide are rejected before any shading (a large saving with a software renderer).
  std::sort(opaque.begin(), opaque.end(), [&](const Visible& va, const Visible& vb) {
    const Drawable& a = drawables[static_cast<size_t>(va.index)];
    const Drawable& b = drawables[static_cast<size_t>(vb.index)];
    const Material& x = *a.material;
    const Material& y = *b.material;
    auto key = [](const Visible& v, const Drawable& d, const Material& m) {
      return std::make_tuple(m.unlit, m.doubleSided, m.vertexColors, m.receiveShadows, d.texture, v.uid,
                             m.textureScale.x, m.textureScale.y, v.dist2);
    };
    return key(va, a, x) < key(vb, b, y);
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // our triangles wind clockwise seen from the front (see mesh.h)
  glCullFace(GL_BACK);
  Vector3 toLight = sun ? (-sun->direction()).normalized() : Vector3{0.3f, 0.8f, -0.5f}.normalized();
  Vector3 lightColor = sun ? gl::Linear(sun->color) * std::max(0.0f, sun->intensity) : Vector3{0, 0, 0};
  Vector3 ambient = gl::Linear(lighting.ambientColor);
  for (gl::Program* p : {&lit, &litMerged}) {
    p->Use();
    p->Set("u_viewProj", viewProj);
    p->Set("u_lightViewProj", lightViewProj);
    p->Set("u_camPos", camPos);
    p->Set("u_toLight", toLight);
    p->Set("u_lightColor", lightColor);
    p->Set("u_ambientSky", ambient);
    p->Set("u_ambientGround", ambient * 0.55f);
    p->Set("u_shadowStrength", sun ? Mathf::Clamp01(sun->shadowStrength) : 0.0f);
    p->Set("u_shadowTexel", Vector2{1.0f / static_cast<float>(std::max(shadowSize, 1)),
                                    1.0f / static_cast<float>(std::max(shadowSize, 1))});
    p->Set("u_normalOffset", shadowsOn ? 1.5f * 2.0f * shadowRadius / static_cast<float>(shadowSize) : 0.0f);
    p->Set("u_movingShadows", shadowsOn && frameShadow.movingOn ? 1 : 0);
    p->Set("u_softShadows", softwareRenderer ? 0 : 1);
    p->Set("u_movingLightViewProj", frameShadow.movingLightViewProj);
    p->Set("u_movingShadowTexel", Vector2{1.0f / kMovingShadowSize, 1.0f / kMovingShadowSize});
    p->Set("u_fog", lighting.fog ? 1 : 0);
    p->Set("u_fogColor", gl::Linear(lighting.fogColor));
    p->Set("u_fogRange", Vector2{lighting.fogStart, lighting.fogEnd});
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? stillShadowTex : 0);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, shadowsOn && frameShadow.movingOn ? movingShadowTex : 0);
  glActiveTexture(GL_TEXTURE0);
  shadowsActive = shadowsOn;
  DrawBatches(opaque, kOpaquePass);

  // 4 the sky, where nothing was drawn.
  if (cam.clearFlags == CameraClearFlags::Skybox) {
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky.Use();
    sky.Set("u_invViewProj", viewProj.inverse());
    sky.Set("u_camPos", camPos);
    sky.Set("u_top", gl::Linear(lighting.sky.top));
    sky.Set("u_horizon", gl::Linear(lighting.sky.horizon));
    sky.Set("u_bottom", gl::Linear(lighting.sky.bottom));
    sky.Set("u_toLight", toLight);
    sky.Set("u_sunColor", lightColor);
    sky.Set("u_fog", lighting.fog ? 1 : 0);
    sky.Set("u_fogColor", gl::Linear(lighting.fogColor));
    GLuint skyTex = lighting.sky.texture.empty() ? 0 : Texture(lighting.sky.texture, true);
    bool useTex = skyTex && skyTex != whiteTex;
    sky.Set("u_useTexture", useTex ? 1 : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, useTex ? skyTex : whiteTex);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
  }

  // 5 transparent meshes, far to near, over the sky.
  if (!transparent.empty()) {
    std::sort(transparent.begin(), transparent.end(),
              [](const Visible& a, const Visible& b) { return a.dist2 > b.dist2; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(transparent, kTransparentPass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // 6 particles.
  DrawParticles(cam, viewProj, camPos, lighting);
  glFrontFace(GL_CCW);
}

void RenderSystem::Impl::RestoreState(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// ---------------------------------------------------------------------------------------------------------------------

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}

RenderSystem::~RenderSystem() {
  if (impl_->initTried && render_detail::ContextAlive() && SDL_GL_GetCurrentContext()) impl_->Release();
}

const RenderSystem::Stats& RenderSystem::stats() const { return impl_->stats; }
bool RenderSystem::ok() const { return !impl_->initTried || impl_->initOk; }
void RenderSystem::SetShadowMapSize(int texels) { impl_->shadowSize = std::clamp(texels, 0, 8192); }

void RenderSystem::OnRender() {
  if (!render_detail::ContextAlive() || !SDL_GL_GetCurrentContext()) return;
  Impl& im = *impl_;
  if (!im.initTried) im.initOk = im.Init();
  int width = 0, height = 0;
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(w, &width, &height);
  if (width <= 0 || height <= 0) return;
  im.stats = Stats{};
  im.frameShadow = Impl::FrameShadow{};
  ++im.frameNumber;

  im.cameras = Camera::allCameras();
  if (im.cameras.empty() || !im.initOk) {
    // Nothing to show (or nothing we can show): a clean black frame rather than last frame's leftovers.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    im.RestoreState(width, height);
    return;
  }
  im.Gather();
  for (Camera* cam : im.cameras)
    if (!cam->drawOverUI) im.DrawCamera(*cam, width, height);
  im.RestoreState(width, height);
  if (++im.framesSinceSweep >= 120) {
    im.framesSinceSweep = 0;
    im.Sweep();
  }
}

void RenderSystem::DrawOverlayCameras() {
  if (!render_detail::ContextAlive() || !SDL_GL_GetCurrentContext()) return;
  Impl& im = *impl_;
  if (!im.initOk) return;
  int width = 0, height = 0;
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(w, &width, &height);
  if (width <= 0 || height <= 0) return;
  bool any = false;
  for (Camera* cam : im.cameras)
    if (cam->drawOverUI) {
      im.DrawCamera(*cam, width, height);
      any = true;
    }
  if (any) im.RestoreState(width, height);
}

}  // namespace engine
