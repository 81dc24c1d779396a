// Vaulter — the loading bar as the result and pause panels use it.
//
// Every exit from a result or pause panel runs through the loading panel: its bar fills in about a second of real
// time, then the next scene loads (LoadPanel.GoMain). The loading panel belongs to the scene flow (game/level), which
// is built on top of these panels, so the flow hands its GoMain over here when its module loads:
//
//   LoadingBar::Connect([](BasePanel& loadPanel, std::function<void()> action) { ...GoMain(action); });
//   LoadingBar::GoMain(action);   // the open loading panel fills its bar, then runs `action`
#pragma once

#include <functional>

#include "game/ui/base_panel.h"

namespace game {

class LoadingBar {
 public:
  using Runner = std::function<void(BasePanel& loadPanel, std::function<void()> action)>;

  /// The scene flow's GoMain for the loading panel.
  static void Connect(Runner runner);
  static bool connected();

  /// Fills the open loading panel's bar and runs `action` when it is full. Without a loading panel (its template
  /// broken) or without the scene flow, `action` runs at once: the player still gets where they asked to go.
  static void GoMain(std::function<void()> action);

 private:
  static Runner& runner();
};

}  // namespace game
