// A screen-filling canvas with one element in the middle, for the tests of small UI components.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace game::testing {

class WidgetTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = engine::GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
  }
  /// A 200 × 100 element centred on the screen, with an Image.
  engine::GameObject* Element(const std::string& name, engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* g = engine::GameObject::Create(name, true);
    g->transform().SetParent(&canvas->transform(), false);
    auto* rt = g->rectTransform();
    rt->sizeDelta = {200, 100};
    rt->pivot = pivot;
    // Keep the rectangle centred whatever the pivot.
    rt->anchoredPosition = {(pivot.x - 0.5f) * 200, (pivot.y - 0.5f) * 100};
    g->AddComponent<engine::ui::Image>();
    return g;
  }
  static constexpr engine::Vector2 kCentre{640, 360};

  engine::GameObject* canvas = nullptr;
};

}  // namespace game::testing
