/*
 * Turns a text message into a fill amount for a picture, rejecting text that is not entirely a
 * number.
 */
#include "game/level/loading.h"

#include <cstdlib>

namespace game {

REFLECT(Loading, fillBar, value);

void Loading::Awake() {
  RegisterMessage("OnValueUpdate", [this](const std::string& arg) {
    char* end = nullptr;
    float v = std::strtof(arg.c_str(), &end);
    // For "0.5x" the end pointer stops at the x, so the text is refused. Empty text needs its own
    // test, because there the end pointer equals the end of the string.
    if (arg.empty() || end != arg.c_str() + arg.size()) {
      engine::Debug::LogError("Loading: \"" + arg + "\" is not a progress value (on " + transform().path() + ")");
      return;
    }
    OnValueUpdate(v);
  });
}

void Loading::OnValueUpdate(float v) {
  if (auto* bar = fillBar.get()) bar->fillAmount = v;
}

}  // namespace game
