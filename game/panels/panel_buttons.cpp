/*
 * Null-tolerant helpers that let a panel set up and show its widgets even when its template leaves
 * some fields empty.
 */
#include "game/panels/panel_buttons.h"

namespace game {

void WireButton(const BasePanel& panel, engine::ui::Button* button, const char* field, std::function<void()> handler) {
  if (!button) {
    engine::Debug::LogError(panel.typeName() + ": the template \"" + panel.transform().path() + "\" sets no " + field +
                            "; that button does nothing");
    return;
  }
  button->onClick.AddListener(std::move(handler));
}

// A null component is skipped silently, so callers need no check of their own.
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace game
