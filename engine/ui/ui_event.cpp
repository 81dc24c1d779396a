/*
 * Delivers an event's template-bound calls in list order, sending each as a message to its target;
 * a call that fails is logged and the rest still run.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/debug.h"

namespace engine::ui::detail {

void InvokePersistent(const std::vector<PersistentCall>& calls) {
  for (const PersistentCall& c : calls) {
    GameObject* g = c.target.get();
    if (!g) {
      Debug::LogWarning("UI event: the target of \"" + c.method + "\" no longer exists");
      continue;
    }
    if (!g->SendMessage(c.method, c.arg, false))
      Debug::LogWarning("UI event: no component of \"" + g->transform().path() + "\" accepts \"" + c.method + "\"");
  }
}

}  // namespace engine::ui::detail
