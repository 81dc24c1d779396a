// Vaulter render — transparent meshes: blended far to near, after the sky, without writing depth.
#include "engine/render/render_system_impl.h"

#include <algorithm>

namespace engine {

using namespace render_detail;

// Far to near, over the sky.
void RenderSystem::Impl::DrawTransparentPass() {
  if (transparent.empty()) return;
  std::sort(transparent.begin(), transparent.end(),
            [](const Visible& a, const Visible& b) { return a.dist2 > b.dist2; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBatches(transparent, kTransparentPass);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
