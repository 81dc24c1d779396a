// Vaulter — wiring a panel's buttons from its template fields.
#pragma once

#include <functional>

#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

/// Adds `handler` to the button of field `field`. A field the template left empty is named in the log (with the
/// panel's path), and the panel works on without that button.
void WireButton(const BasePanel& panel, engine::ui::Button* button, const char* field, std::function<void()> handler);

/// Shows or hides the object of a button or text field, if the template set it.
void SetShown(engine::Component* c, bool shown);

}  // namespace game
