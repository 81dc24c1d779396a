// Vaulter render — far scenery: the big meshes of the world below a floating track, lit per vertex and fogged.
//
// Drawn after the opaque meshes, so that wherever the road, the cars or the slabs stand in front the depth test
// rejects the scenery's pixels before any shading, and before the sky, which then skips every pixel it covers.
// No texture, no shadow lookups, no specular and the fog worked out per vertex: a pixel only writes its colour.
#include <algorithm>
#include <cmath>

#include "engine/render/render_system_impl.h"

namespace engine {

using namespace render_detail;

void RenderSystem::Impl::DrawSceneryPass(const CameraView& v) {
  if (farScenery.empty()) return;
  // Front to back by the far side of each mesh: nearer hills hide the ones behind them before those are shaded,
  // and the floor they all stand on, the widest, comes last.
  auto farSide = [&](const Visible& x) {
    return std::sqrt(x.dist2) + drawables[static_cast<size_t>(x.index)].radius;
  };
  std::sort(farScenery.begin(), farScenery.end(),
            [&](const Visible& a, const Visible& b) { return farSide(a) < farSide(b); });
  instances.clear();
  AppendInstances(farScenery, 0, farScenery.size());
  glBindVertexArray(0);
  sceneryInstances.Fill(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(float));
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  const SceneLighting& lighting = v.lighting;
  const Vector3 ambient = gl::Linear(lighting.ambientColor);
  scenery.Use();
  scenery.Set("u_viewProj", v.viewProj);
  scenery.Set("u_camPos", v.camPos);
  scenery.Set("u_toLight", v.toLight);
  scenery.Set("u_lightColor", v.lightColor);
  scenery.Set("u_ambientSky", ambient);
  scenery.Set("u_ambientGround", ambient * 0.55f);
  scenery.Set("u_fog", lighting.fog ? 1 : 0);
  scenery.Set("u_fogColor", gl::Linear(lighting.fogColor));
  scenery.Set("u_fogRange", Vector2{lighting.fogStart, lighting.fogEnd});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // our triangles wind clockwise seen from the front (see mesh.h)
  glCullFace(GL_BACK);
  bool cullOn = true;
  glEnable(GL_CULL_FACE);
  for (size_t k = 0; k < farScenery.size(); ++k) {
    const Visible& vis = farScenery[k];
    const Material& m = *drawables[static_cast<size_t>(vis.index)].material;
    if (m.doubleSided == cullOn) {
      cullOn = !m.doubleSided;
      if (cullOn) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    scenery.Set("u_vertexColors", m.vertexColors ? 1 : 0);
    scenery.Set("u_unlit", m.unlit ? 1 : 0);
    glBindVertexArray(vis.gpu->vao);
    BindInstanceAttributes(sceneryInstances.id, static_cast<GLintptr>(k * kInstanceStride));
    glDrawElementsInstanced(GL_TRIANGLES, vis.gpu->indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++stats.drawCalls;
    ++stats.sceneryDrawCalls;
    ++stats.meshesDrawn;
    stats.triangles += vis.gpu->indexCount / 3;
    stats.sceneryTriangles += vis.gpu->indexCount / 3;
    handOff.Queued(vis.gpu->indexCount / 3);
  }
  glBindVertexArray(0);
}

}  // namespace engine
