// Vaulter render — the sky: a gradient or a panorama picture, drawn behind everything where nothing else was.
#include "engine/render/render_system_impl.h"

namespace engine {

using namespace render_detail;

void RenderSystem::Impl::DrawSkyPass(const CameraView& v) {
  const SceneLighting& lighting = v.lighting;
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky.Use();
  sky.Set("u_invViewProj", v.viewProj.inverse());
  sky.Set("u_camPos", v.camPos);
  sky.Set("u_top", gl::Linear(lighting.sky.top));
  sky.Set("u_horizon", gl::Linear(lighting.sky.horizon));
  sky.Set("u_bottom", gl::Linear(lighting.sky.bottom));
  sky.Set("u_toLight", v.toLight);
  sky.Set("u_sunColor", v.lightColor);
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

}  // namespace engine
