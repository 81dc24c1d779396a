/*
 * Folds the enabled CanvasGroups met on the way from an object to its root into one state.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/reflect.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

REFLECT(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups);

GroupState EffectiveGroupState(const GameObject& obj) {
  GroupState s;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto& c : t->gameObject().components()) {
      if (!(detail::KindsOf(*c) & detail::kCanvasGroup) || !c->enabled()) continue;
      auto* g = static_cast<CanvasGroup*>(c.get());
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, so the object's remaining groups still count whatever their order; the
      // climb ends after them.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine::ui
