// Vaulter render — the frame: set-up of the GPU side, gathering the renderers, then each camera's passes in turn.
#include "engine/render/render_system.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system_impl.h"
#include "engine/render/render_world.h"

namespace engine {

using namespace render_detail;

namespace render_detail {
namespace {
bool g_contextAlive = false;
}
bool ContextAlive() { return g_contextAlive; }
void SetContextAlive(bool alive) { g_contextAlive = alive; }
}  // namespace render_detail

// ---------------------------------------------------------------------------------------------------------------------

bool RenderSystem::Impl::Init() {
  initTried = true;
  std::string error;
  if (!litPrograms.Init(&error) ||
      !shadow.Build("shadow", gl::kShadowVertex, gl::kShadowFragment, &error) ||
      !sky.Build("sky", gl::kSkyVertex, gl::kSkyFragment, &error) ||
      !skyBake.Build("sky bake", gl::kSkyBakeVertex, gl::kSkyBakeFragment, &error) ||
      !scenery.Build("scenery", gl::kSceneryVertex, gl::kSceneryFragment, &error) ||
      !particle.Build("particle", gl::kParticleVertex, gl::kParticleFragment, &error)) {
    Debug::LogError("RenderSystem: a shader did not build, the 3D scene will not be drawn: " + error);
    return false;
  }
  glGenVertexArrays(1, &skyVao);

  // Particles: one quad, drawn once per particle.
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleQuadVbo);
  glGenBuffers(1, &particleStream.id);
  glGenBuffers(1, &sceneryInstances.id);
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
  handOff.SetEnabled(softwareRenderer);
  if (!softwareRenderer && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);

  sky.Use();
  sky.Set("u_cube", 2);
  skyBake.Use();
  skyBake.Set("u_tex", 2);
  glUseProgram(0);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);  // no seams where the sky's cube faces meet
  return true;
}

void RenderSystem::Impl::Release() {
  for (auto& [uid, g] : meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
  }
  meshes.clear();
  shadowProxies.clear();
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
  FreeShadowTarget(&shadowFbo, &shadowTex);
  if (whiteTex) glDeleteTextures(1, &whiteTex);
  litPrograms.Release();
  shadow.Release();
  sky.Release();
  ReleaseSky();
  scenery.Release();
  if (sceneryInstances.id) glDeleteBuffers(1, &sceneryInstances.id);
  particle.Release();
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

void RenderSystem::Impl::DrawCamera(Camera& cam, int width, int height) {
  // The camera's rectangle on the drawable.
  Rect r = cam.rect;
  float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
  float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
  int vx = static_cast<int>(std::lround(x0 * width)), vy = static_cast<int>(std::lround(y0 * height));
  int vw = static_cast<int>(std::lround(x1 * width)) - vx, vh = static_cast<int>(std::lround(y1 * height)) - vy;
  if (vw <= 0 || vh <= 0) return;
  ++stats.cameras;

  CameraView v;
  v.cam = &cam;
  v.vx = vx, v.vy = vy, v.vw = vw, v.vh = vh;
  v.lighting = RenderSettings::Current();
  const SceneLighting& lighting = v.lighting;
  v.camPos = cam.transform().position();
  v.camRot = cam.transform().rotation();
  float nearP = std::max(cam.nearClipPlane, 1e-3f), farP = std::max(cam.farClipPlane, nearP * 1.01f);
  Matrix4x4 view = cam.worldToCameraMatrix();
  Matrix4x4 proj = Matrix4x4::Perspective(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f),
                                          static_cast<float>(vw) / static_cast<float>(vh), nearP, farP);
  v.viewProj = proj * view;
  v.frustum = Frustum::FromMatrix(v.viewProj);
  v.mask = static_cast<unsigned>(cam.cullingMask);
  for (int l = 0; l < Camera::kLayerCount; ++l) {
    float d = cam.CullDistanceForLayer(l);
    v.layerLimit[l] = d * d;
  }
  v.sun = Light::sun();
  v.toLight = v.sun ? (-v.sun->direction()).normalized() : Vector3{0.3f, 0.8f, -0.5f}.normalized();
  v.lightColor = v.sun ? gl::Linear(v.sun->color) * std::max(0.0f, v.sun->intensity) : Vector3{0, 0, 0};

  // 2 the sun's shadow map comes first: drawn after the clear, it would end the software renderer's batch of work
  // for the window after just the clear, and the frame would be written out and read back once more.
  CollectVisible(v);
  auto on = [&](unsigned pass) { return !(passesOff & pass); };
  if (on(kShadows)) DrawShadowPass(v);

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

  // 3 opaque meshes, 4 far scenery, 5 the sky where nothing was drawn, 6 transparent meshes, 7 particles.
  if (on(kOpaque)) DrawOpaquePass(v);
  handOff.Now();
  if (on(kScenery)) DrawSceneryPass(v);
  if (cam.clearFlags == CameraClearFlags::Skybox && on(kSky)) DrawSkyPass(v);
  if (on(kTransparent)) DrawTransparentPass();
  if (on(kParticles)) DrawParticles(cam, v.viewProj, v.camPos, lighting);
  // The UI's layout and queueing come next: the workers fill this camera's pixels meanwhile.
  handOff.Now();
  stats.handOffs = handOff.handOffs();
  glFrontFace(GL_CCW);
}

void RenderSystem::Impl::CollectVisible(const CameraView& v) {
  opaque.clear();
  transparent.clear();
  farScenery.clear();
  // Level of detail from the size on screen: pixels covered by one metre at one metre's distance.
  const float pixelsPerMetre = static_cast<float>(v.vh) /
                               (2.0f * std::tan(Mathf::Clamp(v.cam->fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f));
  auto levelFor = [&](const Drawable& d, float dist2) {
    float px = 2.0f * d.radius * pixelsPerMetre / std::max(std::sqrt(dist2), 0.01f);
    // Thresholds in pixels across: below them a finer mesh adds triangles nobody can see.
    return px > 140.0f ? 0 : (px > 56.0f ? 1 : (px > 24.0f ? 2 : 3));
  };
  for (size_t i = 0; i < drawables.size(); ++i) {
    const Drawable& d = drawables[i];
    int layer = d.layer & 31;
    float dist2 = (d.bounds.center - v.camPos).sqrMagnitude();
    if (!(v.mask & (1u << layer)) || dist2 > v.layerLimit[layer] || !v.frustum.Intersects(d.bounds)) {
      ++stats.meshesCulled;
      continue;
    }
    auto& list = d.material->transparent ? transparent : (d.material->vertexLit ? farScenery : opaque);
    list.push_back(Pick(static_cast<int>(i), levelFor(d, dist2), dist2));
  }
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

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) { RenderWorld::Get().drawn = true; }

RenderSystem::~RenderSystem() {
  if (RenderWorld* world = RenderWorld::Find()) world->drawn = false;
  if (impl_->initTried && render_detail::ContextAlive() && SDL_GL_GetCurrentContext()) impl_->Release();
}

const RenderSystem::Stats& RenderSystem::stats() const { return impl_->stats; }
bool RenderSystem::ok() const { return !impl_->initTried || impl_->initOk; }
void RenderSystem::SetShadowMapSize(int texels) { impl_->shadowSize = std::clamp(texels, 0, 8192); }
void RenderSystem::SetPassesOff(unsigned passes) { impl_->passesOff = passes; }

void RenderSystem::OnRender() {
  if (!render_detail::ContextAlive() || !SDL_GL_GetCurrentContext()) return;
  Impl& im = *impl_;
  if (!im.initTried) im.initOk = im.Init();
  int width = 0, height = 0;
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(w, &width, &height);
  if (width <= 0 || height <= 0) return;
  im.stats = Stats{};
  im.handOff.ResetCount();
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
  // A full-screen opaque picture drawn after us (a loading screen's or the hub's background) hides every camera
  // beneath the UI: drawing them would cost a software renderer tens of milliseconds for nothing.
  const bool hidden = Runtime::Current().ScreenHiddenAbove(*this);
  for (Camera* cam : im.cameras) {
    if (cam->drawOverUI) continue;
    if (hidden) ++im.stats.camerasHidden;
    else im.DrawCamera(*cam, width, height);
  }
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
