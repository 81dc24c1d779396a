/*
 * Shows a short text on a rounded plate near the bottom of the canvas and removes it when its time
 * is up. Create builds the objects and hands the component its group and label; Update then ages
 * it, sets the opacity and destroys the whole object.
 */
#include "hostapp/toast.h"

#include <algorithm>

#include "hostapp/overlay_ui.h"

namespace hostapp {

using engine::Color;
using namespace overlay;

REFLECT(Toast, lifetime, fadeTime, age);

Toast* Toast::Create(engine::Transform& canvas, const std::string& text) {
  // Wide enough for a long English sentence on one line, two lines of Chinese at most.
  engine::GameObject* root = Node(&canvas, "HostToast", {0.5f, 0}, {0.5f, 0}, {0, 120}, {820, 76});
  auto* plate = Card(*root, Color{0.08f, 0.09f, 0.14f, 0.88f}, 38, true);
  plate->raycastTarget = false;  // a toast never takes a click from the game
  auto* group = root->AddComponent<engine::ui::CanvasGroup>();
  group->blocksRaycasts = false;
  engine::GameObject* textObj = Node(&root->transform(), "Text", {0, 0}, {1, 1}, {0, 0}, {-56, -12});
  auto* label = Label(*textObj, text, 26, Color::white(), true);
  label->bestFit = true;
  label->bestFitMinSize = 16;
  label->bestFitMaxSize = 26;
  auto* toast = root->AddComponent<Toast>();
  toast->group = group;
  toast->label = label;
  return toast;
}

const std::string& Toast::text() const {
  // The function returns a reference, so the fallback needs a string that outlives the call.
  static const std::string empty;
  return label ? label->text : empty;
}

void Toast::Update() {
  age += engine::Time::unscaledDeltaTime();
  if (auto* g = group.get()) {
    // The smaller ramp wins: with the defaults, an age of 2.3 s gives (2.5 - 2.3) / 0.4, half
    // opacity.
    float fadeIn = std::clamp(age / 0.15f, 0.0f, 1.0f);
    float fadeOut = std::clamp((lifetime - age) / fadeTime, 0.0f, 1.0f);
    g->alpha = std::min(fadeIn, fadeOut);
  }
  if (age >= lifetime) engine::Destroy(&gameObject());
}

}  // namespace hostapp
