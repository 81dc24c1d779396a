// Vaulter render — the 3D pass's insides, shared by the files of its passes (engine/render only).
//
// render_system.cpp runs the frame (gathering renderers, culling, one camera after another); each pass has a file
// of its own: shadow_pass.cpp, opaque_pass.cpp, sky_pass.cpp, transparent_pass.cpp, particle_pass.cpp. The batching
// the mesh passes share is in render_batches.cpp, the GPU copies of meshes and pictures in gpu_resources.cpp, the
// coarse stand-ins of detailed shadow casters in shadow_proxy.cpp, and when a software renderer is handed the queued
// drawing in raster_hand_off.h.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/geometry.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/lit_programs.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/raster_hand_off.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"

namespace engine {

namespace render_detail {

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
inline bool Mergeable(const Visible& v) { return v.gpu->vertexCount <= kMergeVertexLimit; }

/// The map of moving casters is fitted tightly round them (at least kMovingShadowMinRadius metres) and drawn
/// each frame with the still casters within its reach, so that a pixel in its area looks it up instead of the
/// still scenery's map, never both. It lies beside the still map in one depth texture.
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
  Bounds bounds;      // of all its meshes
  float nearest2 = 0; // squared distance from the camera to the nearest point of `bounds`
  unsigned features = 0;  // the lit program's features (LitFeature bits), the same for each of its meshes
};

inline uint64_t Mix(uint64_t x) {
  // splitmix64's finaliser: spreads every input bit over the whole word.
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

inline uint64_t HashBytes(const void* data, size_t n, uint64_t seed) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = 1469598103934665603ull ^ seed;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

/// What every pass of one camera needs to know about it.
struct CameraView {
  Camera* cam = nullptr;
  int vx = 0, vy = 0, vw = 0, vh = 0;  // the camera's rectangle on the drawable
  SceneLighting lighting;
  Vector3 camPos;
  Quaternion camRot;
  Matrix4x4 viewProj;
  Frustum frustum;
  unsigned mask = 0;                       // culling mask
  float layerLimit[Camera::kLayerCount];   // squared cull distance per layer
  Light* sun = nullptr;
  Vector3 toLight, lightColor;
};

/// The grid, in metres, on which detailed casters are welded for the shadow maps (shadow_proxy.h): about a texel of
/// the still scenery's map, so that a car's shadow is as sharp as the track's.
constexpr float kShadowProxyCell = 0.06f;

/// Frees a shadow map and its framebuffer (shadow_pass.cpp).
void FreeShadowTarget(GLuint* fbo, GLuint* tex);

}  // namespace render_detail

struct RenderSystem::Impl {
  bool initTried = false;
  bool initOk = false;
  int warmUpPiece = 0;  // the next piece of WarmUp (render_warm_up.cpp)
  int shadowSize = 2048;
  int builtShadowSize = 0;

  render_detail::LitPrograms litPrograms;
  gl::Program shadow, sky, particle;
  GLuint particleVao = 0, particleQuadVbo = 0;
  GLuint skyVao = 0;
  // The sky of the current look baked into a cube map, remade only when the look changes (sky_pass.cpp).
  gl::Program skyBake;
  GLuint skyCube = 0;
  uint64_t skyCubeKey = 0;
  bool skyCubeBroken = false;
  // Far scenery, lit per vertex (scenery_pass.cpp).
  gl::Program scenery;
  std::vector<render_detail::Visible> farScenery;
  render_detail::StreamBuffer sceneryInstances;
  // One depth texture: the still casters' map (shadowSize², kept from frame to frame) at its left, the moving
  // casters' map (kMovingShadowSize², drawn each frame round just them) to its right.
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowTexWidth = 0, shadowTexHeight = 0;
  uint64_t stillSignature = 0;                   // of what the still map holds; 0: nothing valid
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
  std::vector<render_detail::Visible> stillCasters, movingCasters, movingMapCasters;
  // Per mesh (by uid): its coarse stand-in in the shadow maps, for the version it was made from; null when the mesh
  // is coarse enough as it is.
  struct ShadowProxy {
    uint64_t version = 0;
    MeshPtr mesh;
  };
  std::unordered_map<uint64_t, ShadowProxy> shadowProxies;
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
  // A software renderer gets the frame's drawing in pieces, to fill pixels while the rest is queued.
  render_detail::RasterHandOff handOff{[] { glFlush(); }};

  std::unordered_map<uint64_t, render_detail::GpuMesh> meshes;
  std::unordered_map<std::string, GLuint> textures, skyTextures;  // 0: failed to load (drawn white)
  std::unordered_set<uint64_t> reportedMeshes;
  int framesSinceSweep = 0;
  render_detail::ShadowCoverage shadowCoverage;  // where the current camera's shadow maps fall

  // Per-frame scratch, reused so that a steady frame allocates nothing.
  std::vector<render_detail::Drawable> drawables;
  std::vector<render_detail::Visible> opaque, transparent, casters;
  std::vector<float> instances;
  std::vector<render_detail::Batch> batches;
  std::vector<render_detail::MergedVertex> mergedVerts;
  std::vector<float> mergedShadowVerts;
  std::vector<uint32_t> mergedIdx;
  render_detail::StreamSet streams[render_detail::kPassKinds];
  render_detail::StreamBuffer particleStream;
  std::vector<render_detail::GpuVertex> vertexScratch;
  std::vector<float> particleData;
  std::vector<size_t> particleRanges;  // first particle of each system in particleData
  std::vector<std::pair<float, ParticleSystem*>> particleOrder;
  std::vector<Camera*> cameras;

  Stats stats;
  unsigned passesOff = 0;  // RenderSystem::Pass bits left out (for measuring)

  // ---- set-up ----
  bool Init();
  void BuildShadowTarget();
  void Release();
  GLuint Texture(const std::string& path, bool sky);
  render_detail::GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  void Sweep();

  // ---- frame ----
  void Gather();
  void DrawCamera(Camera& cam, int width, int height);
  void CollectVisible(const render_detail::CameraView& v);
  void DrawShadowPass(const render_detail::CameraView& v);
  void DrawOpaquePass(const render_detail::CameraView& v);
  void DrawSceneryPass(const render_detail::CameraView& v);
  void DrawSkyPass(const render_detail::CameraView& v);
  void BakeSkyCube(const render_detail::CameraView& v, GLuint panorama);
  void ReleaseSky();
  void DrawTransparentPass();
  void DrawBatches(const std::vector<render_detail::Visible>& order, render_detail::PassKind pass);
  render_detail::Visible Pick(int index, int level, float dist2);
  /// What the shadow maps draw for a caster: its coarse stand-in where the mesh has one (shadow_pass.cpp).
  render_detail::Visible PickCaster(int index, int level, float dist2);
  void DrawShadowCasters(const std::vector<render_detail::Visible>& list, const Matrix4x4& lightViewProj, int x,
                         int size);
  void UpdateShadows(const Matrix4x4& lightViewProj, uint64_t regionKey, Vector3 lightDir);
  void DrawParticles(Camera& cam, const Matrix4x4& viewProj, Vector3 camPos, const SceneLighting& lighting);
  void AppendInstances(const std::vector<render_detail::Visible>& order, size_t begin, size_t end);
  void AppendMerged(const std::vector<render_detail::Visible>& order, size_t begin, size_t end, bool positionsOnly);
  void UploadStreams(render_detail::PassKind pass);
  void UseIdentityModel();
  void BindInstanceAttributes(GLuint buffer, GLintptr offsetBytes);
  void RestoreState(int width, int height);
};

}  // namespace engine
