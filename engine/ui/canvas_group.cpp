#include "engine/ui/canvas_group.h"

#include "engine/core/reflect.h"

namespace engine::ui {

REFLECT(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups);

GroupState EffectiveGroupState(const GameObject& obj) {
  GroupState s;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine::ui
