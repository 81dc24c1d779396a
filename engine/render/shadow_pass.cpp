// Vaulter render — the sun's shadow maps: still casters kept from frame to frame, moving ones redrawn each frame
// (with the still casters round them, so that a pixel needs only one of the two maps).
#include "engine/render/render_system_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/render/shadow_proxy.h"

namespace engine {

using namespace render_detail;

namespace {
/// A depth texture for shadow lookups (hardware comparison, bilinear PCF) and a framebuffer drawing into it.
bool MakeShadowTarget(int width, int height, GLuint* fbo, GLuint* tex) {
  glGenTextures(1, tex);
  glBindTexture(GL_TEXTURE_2D, *tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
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
}  // namespace

void render_detail::FreeShadowTarget(GLuint* fbo, GLuint* tex) {
  if (*fbo) glDeleteFramebuffers(1, fbo);
  if (*tex) glDeleteTextures(1, tex);
  *fbo = *tex = 0;
}

void RenderSystem::Impl::BuildShadowTarget() {
  if (builtShadowSize == shadowSize) return;
  FreeShadowTarget(&shadowFbo, &shadowTex);
  stillSignature = 0;
  shadowRegionSet = false;
  builtShadowSize = shadowSize;
  shadowTexWidth = shadowTexHeight = 0;
  if (shadowSize <= 0) return;
  const int width = shadowSize + kMovingShadowSize, height = std::max(shadowSize, kMovingShadowSize);
  if (!MakeShadowTarget(width, height, &shadowFbo, &shadowTex)) {
    Debug::LogWarning("RenderSystem: the shadow maps could not be made; shadows are off");
    FreeShadowTarget(&shadowFbo, &shadowTex);
    return;
  }
  shadowTexWidth = width;
  shadowTexHeight = height;
}

void RenderSystem::Impl::DrawShadowPass(const CameraView& v) {
  // 2 the sun's shadow map, once per frame: the first camera drawn (the lowest depth, normally the main view)
  // places it, and later cameras (overlays, mirrors) use the same one.
  Light* sun = v.sun;
  Matrix4x4& lightViewProj = frameShadow.lightViewProj;
  bool& shadowsOn = frameShadow.on;
  float& shadowRadius = frameShadow.radius;
  if (!frameShadow.done && sun && sun->shadows && shadowSize > 0) {
    frameShadow.done = true;
    BuildShadowTarget();
    if (shadowFbo) {
      shadowsOn = true;
      Vector3 L = sun->direction().normalized();
      if (L.sqrMagnitude() < 0.5f) L = Vector3::down();
      float dist = std::max(sun->shadowDistance, 1.0f);
      // The shadowed region follows the camera lazily: it moves only once the wanted centre has drifted by a
      // fifth of its radius (it is made that much larger), so that between moves the kept map stays valid.
      float radius = dist * 0.72f;
      Vector3 fwd = v.camRot * Vector3::forward();
      Vector3 wanted = v.camPos + fwd * (dist * 0.45f);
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
        if (!d.material->castShadows || d.material->transparent || !(v.mask & (1u << layer))) continue;
        float dist2 = (d.bounds.center - v.camPos).sqrMagnitude();
        if (dist2 > v.layerLimit[layer] || !lf.Intersects(d.bounds)) continue;
        // The level of detail follows the caster's size in shadow texels (not the camera), so that a still
        // caster keeps its mesh while the camera moves; shadows are soft, so coarse meshes do.
        float texels = 2.0f * d.radius / texel;
        int level = texels > 160.0f ? 0 : (texels > 64.0f ? 1 : (texels > 24.0f ? 2 : 3));
        (d.still ? stillCasters : movingCasters).push_back(PickCaster(static_cast<int>(i), level, dist2));
      }
      uint64_t regionKey = HashBytes(lightViewProj.data(), 16 * sizeof(float), static_cast<uint64_t>(shadowSize));
      UpdateShadows(lightViewProj, regionKey, L);
      glViewport(v.vx, v.vy, v.vw, v.vh);
      glScissor(v.vx, v.vy, v.vw, v.vh);
      glEnable(GL_SCISSOR_TEST);
    }
  }

}

Visible RenderSystem::Impl::PickCaster(int index, int level, float dist2) {
  Visible v = Pick(index, level, dist2);
  const Mesh& mesh = *v.mesh;
  // Coarser levels of detail are coarse already; meshes rebuilt as they change (skid marks) are not worth welding.
  if (v.mesh != drawables[static_cast<size_t>(index)].mesh || mesh.dynamic) return v;
  ShadowProxy& proxy = shadowProxies[mesh.uid()];
  if (proxy.version != mesh.version()) {
    proxy.version = mesh.version();
    proxy.mesh = MakeShadowProxy(mesh, kShadowProxyCell);
  }
  if (!proxy.mesh) return v;
  if (GpuMesh* g = Upload(proxy.mesh); g && g->indexCount > 0) {
    v.mesh = proxy.mesh.get();
    v.gpu = g;
    v.uid = proxy.mesh->uid();
  }
  return v;
}

void RenderSystem::Impl::DrawShadowCasters(const std::vector<Visible>& listIn, const Matrix4x4& lightViewProj, int x,
                                           int size) {
  casters = listIn;
  std::sort(casters.begin(), casters.end(), [](const Visible& a, const Visible& b) { return a.uid < b.uid; });
  batches.clear();
  instances.clear();
  mergedShadowVerts.clear();
  mergedIdx.clear();
  for (size_t i = 0; i < casters.size();) {
    size_t j = i + 1;
    while (j < casters.size() && casters[j].uid == casters[i].uid) ++j;
    // Every small caster goes into the one merged draw, even alone: moving its vertices into the world costs
    // less than a draw call of its own.
    bool merge = Mergeable(casters[i]);
    Batch b{i, j, merge, 0, 0, {}, 0};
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

  // The map's square of the shadow texture, from column x: the scissor keeps the clear off the other map.
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(x, 0, size, size);
  glScissor(x, 0, size, size);
  glEnable(GL_SCISSOR_TEST);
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
    stats.shadowTriangles += static_cast<int>(mergedIdx.size() / 3);
  }
  for (const Batch& b : batches) {
    if (b.merged) continue;
    const Visible& head = casters[b.begin];
    glBindVertexArray(head.gpu->vao);
    BindInstanceAttributes(streams[kShadowPass].instances.id, static_cast<GLintptr>(b.first * kInstanceStride));
    glDrawElementsInstanced(GL_TRIANGLES, head.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.end - b.begin));
    ++stats.shadowDrawCalls;
    stats.shadowTriangles += head.gpu->indexCount / 3 * static_cast<int>(b.end - b.begin);
  }
  stats.shadowCasters += static_cast<int>(casters.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Impl::UpdateShadows(const Matrix4x4& lightViewProj, uint64_t regionKey, Vector3 L) {
  // Casters that stand still are drawn into their map only when they (or the shadowed region) change. Moving
  // casters get a small map of their own, fitted round just them and redrawn every frame together with the still
  // casters that reach into it; a pixel in its area looks only that map up, any other pixel only the still one.
  // A car driving past a static track redraws one car and the few track pieces under it, not the track.
  uint64_t signature = Mix(regionKey) | 1;  // never 0: 0 means "nothing kept"
  for (const Visible& v : stillCasters) signature += Mix(drawables[static_cast<size_t>(v.index)].stillKey ^ v.uid);
  if (signature != stillSignature) {
    DrawShadowCasters(stillCasters, lightViewProj, 0, shadowSize);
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
  // It reaches as far towards the sun as the still map (track high above the car shades it here too) but ends
  // just beyond the casters: whatever lies further along the light reads as behind all of them, so track far below
  // still takes the car's shadow, and the track under it need not be drawn here again every frame.
  float back = frameShadow.radius + 250.0f;
  float depth = back + all.extents.magnitude() + 1.0f;
  Matrix4x4 view = Matrix4x4::LookAt(all.center - L * back, L, up);
  Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, depth);
  frameShadow.movingLightViewProj = proj * view;
  movingMapCasters = movingCasters;
  Frustum reach = Frustum::FromMatrix(frameShadow.movingLightViewProj);
  for (const Visible& v : stillCasters)
    if (reach.Intersects(drawables[static_cast<size_t>(v.index)].bounds)) movingMapCasters.push_back(v);
  DrawShadowCasters(movingMapCasters, frameShadow.movingLightViewProj, shadowSize, kMovingShadowSize);
}

}  // namespace engine
