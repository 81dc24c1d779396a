/*
 * Fills a table of draw distances, one per layer, and hands it to the camera on the same object,
 * or warns and changes nothing without one.
 */
#include "game/level/layer_culling_script.h"

#include "engine/render/camera.h"

namespace game {

REFLECT(LayerCullingScript);

void LayerCullingScript::Start() {
  auto* cam = GetComponent<engine::Camera>();
  if (!cam) {
    engine::Debug::LogWarning("LayerCullingScript: \"" + transform().path() + "\" has no Camera");
    return;
  }
  // Layers left at 0 keep the far plane as their limit.
  std::vector<float> distances(engine::Camera::kLayerCount, 0.0f);
  distances[kPropsLayer] = 120;
  distances[kDecorLayer] = 80;
  distances[kDetailLayer] = 60;
  cam->layerCullDistances = std::move(distances);
}

}  // namespace game
