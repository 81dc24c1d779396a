/*
 * Builds the host's widgets from engine UI objects. Node makes the positioned object and Fill and
 * Centered are presets of it; Card, Plate and Label each add one component to an object that
 * already exists, and TextButton combines these pieces. The functions keep no state, and the
 * pointers they return let the caller adjust the result further.
 */
#include "hostapp/overlay_ui.h"

namespace hostapp::overlay {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The size is added to the anchored area: with equal anchors it is the plain size, with stretched
// anchors a negative value is a margin, so -48 leaves 24 free on each side. The pivot is the
// centre, so `pos` places the middle of the object.
GameObject* Node(engine::Transform* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                 Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, true);
  go->layer(5);
  if (parent) go->transform().SetParent(parent, false);
  engine::RectTransform* rt = go->rectTransform();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

GameObject* Fill(engine::Transform* parent, const std::string& name) {
  return Node(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

GameObject* Centered(engine::Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
  return Node(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

engine::ui::Image* Card(GameObject& go, Color color, float radius, bool shadow) {
  auto* img = go.AddComponent<engine::ui::Image>();
  img->shape = engine::ui::ImageShape::Rounded;
  img->cornerRadius = radius;
  img->color = color;
  img->shadow = shadow;
  img->shadowOffset = {0, -8};
  img->shadowSoftness = 18;
  img->shadowColor = {0, 0, 0, 0.4f};
  return img;
}

engine::ui::Image* Plate(GameObject& go, Color color, bool raycast) {
  auto* img = go.AddComponent<engine::ui::Image>();
  img->color = color;
  img->raycastTarget = raycast;
  return img;
}

engine::ui::Text* Label(GameObject& go, const std::string& text, int size, Color color, bool bold,
                        engine::ui::TextAnchor align) {
  auto* t = go.AddComponent<engine::ui::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = align;
  // Text takes no clicks, so a caption lying over a button does not get in the way of it.
  t->raycastTarget = false;
  return t;
}

engine::ui::Button* TextButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                               Vector2 pos, Vector2 size, Color color, std::function<void()> onClick) {
  GameObject* go = Centered(parent, name, pos, size);
  // A radius of half the height rounds the ends fully; a 56 by 56 button becomes a circle.
  Card(*go, color, size.y * 0.5f, true);
  auto* button = go->AddComponent<engine::ui::Button>();
  button->onClick.AddListener(std::move(onClick));
  GameObject* text = Fill(&go->transform(), "Text");
  auto* label = Label(*text, caption, 28, Color::white(), true);
  label->outlineWidth = 1.5f;
  label->outlineColor = {0, 0, 0, 0.25f};
  return button;
}

bool Chinese() {
  switch (engine::Application::systemLanguage()) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
    case engine::SystemLanguage::ChineseTraditional:
      return true;
    default:
      return false;
  }
}

std::string Pick(const std::string& zh, const std::string& en) { return Chinese() ? zh : en; }

}  // namespace hostapp::overlay
