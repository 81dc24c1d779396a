// Vaulter render — the sky: drawn after the opaque meshes at the far plane, only where nothing else was.
//
// A panorama costs two inverse trigonometric functions per pixel to look up, which a software renderer feels
// across half the screen. So the look's sky (panorama or gradient, with the sun and the horizon haze) is baked once
// into a cube map when the look changes, and each frame a sky pixel is one cube lookup of the finished colour.
//
// The faces are drawn into a scratch picture and copied into the cube, which is never drawn into itself: Mesa's
// software renderer holds on to every texture it ever drew into, and sampling one made each frame wait at the sky
// for all the drawing before it (about a third of the frame's wall time in the rain level).
#include <cstring>
#include <vector>

#include "engine/core/debug.h"
#include "engine/render/render_system_impl.h"

namespace engine {

using namespace render_detail;

namespace {

// Texels along a face edge. The panoramas have about 2.8 texels per degree, the faces 5.7: the cube keeps all of
// the picture and the sun disc stays round, for 6 MB.
constexpr int kSkyCubeSize = 512;

// Everything the baked sky depends on, hashed: a change in any of them bakes the cube again.
uint64_t SkyKey(const SceneLighting& lighting, GLuint panorama, Vector3 toLight, Vector3 sunColor) {
  float values[19] = {lighting.sky.top.r,     lighting.sky.top.g,     lighting.sky.top.b,
                      lighting.sky.horizon.r, lighting.sky.horizon.g, lighting.sky.horizon.b,
                      lighting.sky.bottom.r,  lighting.sky.bottom.g,  lighting.sky.bottom.b,
                      toLight.x,              toLight.y,              toLight.z,
                      sunColor.x,             sunColor.y,             sunColor.z,
                      lighting.fog ? lighting.fogColor.r : -1.0f,
                      lighting.fog ? lighting.fogColor.g : -1.0f,
                      lighting.fog ? lighting.fogColor.b : -1.0f,
                      static_cast<float>(panorama)};
  return Mix(HashBytes(values, sizeof(values), 0x5b1f) | 1);  // never 0, which means "nothing baked"
}

// The cube's faces in GL's order (+x, −x, +y, −y, +z, −z): a texel (s, t) in −1…1 of a face looks along
// z + s·x + t·y.
struct FaceAxes {
  Vector3 x, y, z;
};
constexpr FaceAxes kFaces[6] = {
    {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},  {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},   {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
};

}  // namespace

void RenderSystem::Impl::BakeSkyCube(const CameraView& v, GLuint panorama) {
  const SceneLighting& lighting = v.lighting;
  if (!skyCube) {
    glGenTextures(1, &skyCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube);
    for (int f = 0; f < 6; ++f)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, kSkyCubeSize, kSkyCubeSize, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    // Never mipmapped: the sky is always seen magnified.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  }
  // The scratch face and its framebuffer live for one bake only.
  GLuint face = 0, faceFbo = 0;
  glGenTextures(1, &face);
  glBindTexture(GL_TEXTURE_2D, face);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSkyCubeSize, kSkyCubeSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &faceFbo);
  GLint drawFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, faceFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, face, 0);
  glViewport(0, 0, kSkyCubeSize, kSkyCubeSize);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyBake.Use();
  skyBake.Set("u_top", gl::Linear(lighting.sky.top));
  skyBake.Set("u_horizon", gl::Linear(lighting.sky.horizon));
  skyBake.Set("u_bottom", gl::Linear(lighting.sky.bottom));
  skyBake.Set("u_toLight", v.toLight);
  skyBake.Set("u_sunColor", v.lightColor);
  skyBake.Set("u_fog", lighting.fog ? 1 : 0);
  skyBake.Set("u_fogColor", gl::Linear(lighting.fogColor));
  skyBake.Set("u_useTexture", panorama ? 1 : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, panorama ? panorama : whiteTex);
  glBindVertexArray(skyVao);
  std::vector<uint8_t> pixels(static_cast<size_t>(kSkyCubeSize) * kSkyCubeSize * 4);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogError("RenderSystem: the sky's cube map cannot be drawn on this GL; the sky shows its horizon "
                    "colour only");
    skyCubeBroken = true;
  }
  for (int f = 0; f < 6 && !skyCubeBroken; ++f) {
    skyBake.Set("u_faceX", kFaces[f].x);
    skyBake.Set("u_faceY", kFaces[f].y);
    skyBake.Set("u_faceZ", kFaces[f].z);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Rows come back bottom first, as the cube face takes them: the texel at (s, t) of the face is the pixel drawn
    // at (s, t).
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kSkyCubeSize, kSkyCubeSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube);
    glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, 0, 0, kSkyCubeSize, kSkyCubeSize, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &faceFbo);
  glDeleteTextures(1, &face);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  // Back to the camera's target as DrawCamera set it up.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
  glViewport(v.vx, v.vy, v.vw, v.vh);
  glScissor(v.vx, v.vy, v.vw, v.vh);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  ++stats.skyBakes;
}

void RenderSystem::Impl::DrawSkyPass(const CameraView& v) {
  const SceneLighting& lighting = v.lighting;
  GLuint panorama = lighting.sky.texture.empty() ? 0 : Texture(lighting.sky.texture, true);
  if (panorama == whiteTex) panorama = 0;  // a picture that did not load: the colours
  if (skyCubeBroken) return;               // the clear left the horizon colour
  const uint64_t key = SkyKey(lighting, panorama, v.toLight, v.lightColor);
  if (key != skyCubeKey) {
    BakeSkyCube(v, panorama);
    skyCubeKey = key;
    if (skyCubeBroken) return;
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky.Use();
  sky.Set("u_invViewProj", v.viewProj.inverse());
  sky.Set("u_camPos", v.camPos);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  handOff.Queued(1);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  glActiveTexture(GL_TEXTURE0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void RenderSystem::Impl::ReleaseSky() {
  if (skyCube) glDeleteTextures(1, &skyCube);
  skyCube = 0;
  skyCubeKey = 0;
  skyBake.Release();
}

}  // namespace engine
