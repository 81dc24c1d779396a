/*
 * Passes an exit action to the connected runner together with the open loading panel, or runs it
 * at once when either is absent.
 */
#include "game/panels/loading_bar.h"

#include "game/ui/ui_manager.h"

namespace game {

// A function-local static is built on first use, so Connect works even during another module's
// static initialisation.
LoadingBar::Runner& LoadingBar::runner() {
  static Runner r;
  return r;
}

void LoadingBar::Connect(Runner r) { runner() = std::move(r); }

bool LoadingBar::connected() { return static_cast<bool>(runner()); }

void LoadingBar::GoMain(std::function<void()> action) {
  BasePanel* loadPanel = UIManager::Instance().GetPanel("LoadPanel");
  if (loadPanel && runner()) {
    runner()(*loadPanel, std::move(action));
    return;
  }
  engine::Debug::LogError(loadPanel ? "LoadingBar: the scene flow has not connected the loading panel; going on at once"
                                    : "LoadingBar: no loading panel is open; going on at once");
  if (action) action();
}

}  // namespace game
