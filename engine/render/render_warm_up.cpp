// Vaulter render — the renderer made ready ahead of its first 3D frame (RenderSystem::WarmUp).
#include <SDL.h>

#include "engine/render/render_system_impl.h"

namespace engine {

using namespace render_detail;

bool RenderSystem::WarmUp() {
  if (!render_detail::ContextAlive() || !SDL_GL_GetCurrentContext()) return false;
  Impl& im = *impl_;
  int width = 0, height = 0;
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(w, &width, &height);
  if (width <= 0 || height <= 0) return false;
  switch (im.warmUpPiece++) {
    case 0:
      if (!im.initTried) im.initOk = im.Init();
      return im.initOk;
    case 1:
      // The shadow maps (one texture), cleared once: the kept map is drawn again by the first frame that has
      // casters.
      im.BuildShadowTarget();
      if (im.shadowFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, im.shadowFbo);
        glViewport(0, 0, im.shadowTexWidth, im.shadowTexHeight);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      im.RestoreState(width, height);
      return true;
    case 2: {
      // The sky's cube, baked with the look of the moment but not kept as that look's: the first sky drawn bakes
      // its own look again, into memory that is already there with a program that is already compiled.
      CameraView v;
      v.vw = width;
      v.vh = height;
      v.lighting = RenderSettings::Current();
      v.toLight = Vector3{0.3f, 0.8f, -0.5f}.normalized();
      v.lightColor = {1, 1, 1};
      im.BakeSkyCube(v, 0);
      im.RestoreState(width, height);
      glFlush();
      return false;
    }
    default: return false;
  }
}

}  // namespace engine
