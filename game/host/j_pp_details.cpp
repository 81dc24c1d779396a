/*
 * Shows the policy text in a scrolling window, in two stages. show() only sends the request; the
 * window opens in the callback, after the text has been replaced and the scroll area refitted. A
 * request that throws is logged and leaves the window as it was.
 */
#include "game/host/j_pp_details.h"

#include <algorithm>

#include "engine/bridge/host_activity.h"
#include "engine/core/callable.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"

namespace game {

REFLECT(JPPDetails, contetText, View, scrollView);
REFLECT_METHODS(JPPDetails, show, hide);

void JPPDetails::Awake() {
  RegisterMessage("show", [this](const std::string&) { show(); });
  RegisterMessage("hide", [this](const std::string&) { hide(); });
}

void JPPDetails::show() {
  // The answer may arrive when this component is gone, so the callback holds a Ref and tests it
  // instead of using `this`.
  engine::Ref<JPPDetails> self(this);
  try {
    ClientIdeSystem::Control(ClientIde::YsclVal, ClientIdeSystem::TextCallback([self](std::string t) {
                               JPPDetails* d = self.get();
                               if (!d) return;
                               if (t != "-1")
                                 if (engine::ui::Text* text = d->contetText.get()) {
                                   text->text = t;
                                   d->FitContent();
                                 }
                               if (engine::GameObject* v = d->View.get()) v->SetActive(true);
                               if (engine::ui::ScrollRect* s = d->scrollView.get()) s->verticalNormalizedPosition(1);
                             }));
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("JPPDetails.show: ") + e.what());
  }
}

// The scroll area's content grows with the text, so the scroll stops at the text's end.
void JPPDetails::FitContent() {
  engine::ui::ScrollRect* s = scrollView.get();
  engine::ui::Text* text = contetText.get();
  if (!s || !text || !s->content) return;
  float viewport = s->viewport ? s->viewport->rect().height : 0;
  // Never less than the viewport, so short text still fills it: with a viewport of 400, a text 300
  // high gives max(400, 324) = 400, and one 900 high gives 924.
  s->content->sizeDelta.y = std::max(viewport, text->preferredHeight() + 24);
}

void JPPDetails::hide() {
  if (engine::GameObject* v = View.get()) v->SetActive(false);
}

}  // namespace game
