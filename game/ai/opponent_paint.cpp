#include "game/ai/opponent_paint.h"

#include "engine/render/mesh_renderer.h"

namespace game {

REFLECT(OpponentPaint, color, livery);

void OpponentPaint::Start() {
  // The model's parts exist by now: ModelRenderer adds them when it wakes.
  for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->material.name == "Paint") r->material.color = color;
    else if (r->material.name == "Livery") r->material.color = livery;
}

}  // namespace game
