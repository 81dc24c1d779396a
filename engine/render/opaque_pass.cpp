// Vaulter render — opaque meshes: grouped into batches, each batch front to back, lit and shadowed.
#include "engine/render/render_system_impl.h"

#include <algorithm>
#include <tuple>

namespace engine {

using namespace render_detail;

void RenderSystem::Impl::DrawOpaquePass(const CameraView& v) {
  // Grouped by batch, each batch front to back: nearer instances fill the depth buffer first, so the ones they
  // hide are rejected before any shading (a large saving with a software renderer).
  std::sort(opaque.begin(), opaque.end(), [&](const Visible& va, const Visible& vb) {
    const Drawable& a = drawables[static_cast<size_t>(va.index)];
    const Drawable& b = drawables[static_cast<size_t>(vb.index)];
    const Material& x = *a.material;
    const Material& y = *b.material;
    // Small meshes of one material run together whatever their mesh (they are merged into one draw), nearest
    // first; a large mesh's instances run together.
    auto key = [](const Visible& v, const Drawable& d, const Material& m) {
      return std::make_tuple(m.unlit, m.doubleSided, m.vertexColors, m.receiveShadows, d.texture, m.textureScale.x,
                             m.textureScale.y, Mergeable(v) ? uint64_t{0} : v.uid, v.dist2);
    };
    return key(va, a, x) < key(vb, b, y);
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // our triangles wind clockwise seen from the front (see mesh.h)
  glCullFace(GL_BACK);
  const SceneLighting& lighting = v.lighting;
  Light* sun = v.sun;
  const bool shadowsOn = frameShadow.on;
  const float shadowRadius = frameShadow.radius;
  Vector3 ambient = gl::Linear(lighting.ambientColor);
  LitFrameUniforms u;
  u.viewProj = v.viewProj;
  u.lightViewProj = frameShadow.lightViewProj;
  u.movingLightViewProj = frameShadow.movingLightViewProj;
  u.camPos = v.camPos;
  u.toLight = v.toLight;
  u.lightColor = v.lightColor;
  u.ambientSky = ambient;
  u.ambientGround = ambient * 0.55f;
  u.shadowStrength = sun ? Mathf::Clamp01(sun->shadowStrength) : 0.0f;
  const float w = static_cast<float>(std::max(shadowTexWidth, 1)), h = static_cast<float>(std::max(shadowTexHeight, 1));
  u.shadowTexel = Vector2{1.0f / w, 1.0f / h};
  const float still = static_cast<float>(shadowSize), moving = static_cast<float>(kMovingShadowSize);
  u.stillRegion = Vector4{still / w, still / h, 0, 0};
  u.movingRegion = Vector4{moving / w, moving / h, still / w, 0};
  // Two texels short of its edge, so that no bilinear lookup there reads the still map beside it.
  u.movingInner = 1.0f - 4.0f / moving;
  u.normalOffset = shadowsOn ? 1.5f * 2.0f * shadowRadius / static_cast<float>(shadowSize) : 0.0f;
  u.fog = lighting.fog;
  u.fogColor = gl::Linear(lighting.fogColor);
  u.fogRange = Vector2{lighting.fogStart, lighting.fogEnd};
  litPrograms.SetFrame(u);
  shadowCoverage.still = shadowsOn;
  shadowCoverage.stillLightViewProj = frameShadow.lightViewProj;
  shadowCoverage.moving = shadowsOn && frameShadow.movingOn;
  shadowCoverage.movingLightViewProj = frameShadow.movingLightViewProj;
  shadowCoverage.margin = u.normalOffset;
  shadowCoverage.soft = !softwareRenderer;
  shadowCoverage.eye = v.camPos;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTex : 0);
  glActiveTexture(GL_TEXTURE0);
  DrawBatches(opaque, kOpaquePass);
}

}  // namespace engine
