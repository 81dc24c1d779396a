// Vaulter desktop host — building blocks for the host's own screens (video, toasts, dialogs, text window).
//
// The host draws on a canvas of its own, above everything the game shows, the way the phone's host app draws its
// windows over the game. These helpers build plain engine UI objects in code; nothing here knows the game.
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hostapp::overlay {

/// The host canvas's draw order: above the game's panels (10) and the game's own overlays.
constexpr int kSortingOrder = 1000;

/// A UI object under `parent`, anchored at `anchorMin`…`anchorMax`, placed at `pos` with size `size`.
engine::GameObject* Node(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 pos, engine::Vector2 size);
/// A node stretched over its parent's whole rectangle.
engine::GameObject* Fill(engine::Transform* parent, const std::string& name);
/// A centred node of a fixed size.
engine::GameObject* Centered(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                             engine::Vector2 size);

/// A rounded card with a soft shadow.
engine::ui::Image* Card(engine::GameObject& go, engine::Color color, float radius = 28, bool shadow = true);
/// A plain tinted rectangle (also a click blocker when raycast is on).
engine::ui::Image* Plate(engine::GameObject& go, engine::Color color, bool raycast = true);
/// A text filling its object, centred unless said otherwise.
engine::ui::Text* Label(engine::GameObject& go, const std::string& text, int size, engine::Color color,
                        bool bold = false, engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
/// A rounded button with a caption; `onClick` runs on a click.
engine::ui::Button* TextButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                               engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                               std::function<void()> onClick);

/// True when the player's system language is Chinese (the host speaks the system's language, like the phone's).
bool Chinese();
/// `zh` or `en` by the system language.
std::string Pick(const std::string& zh, const std::string& en);

}  // namespace hostapp::overlay
