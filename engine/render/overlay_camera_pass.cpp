/*
 * Passes the render step to the current runtime's RenderSystem, if it has one.
 */
#include "engine/render/overlay_camera_pass.h"

#include "engine/render/render_system.h"

namespace engine {

void OverlayCameraPass::OnRender() {
  if (RenderSystem* renderer = Runtime::Current().FindSystem<RenderSystem>()) renderer->DrawOverlayCameras();
}

}  // namespace engine
