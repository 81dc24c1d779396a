// A fresh runtime with a 1280×720 screen for each UI test, and helpers to build UI trees in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace engine::ui {

/// Metrics with round numbers: ideographs one em wide, Latin half an em, a space a quarter; line height 1.25 em.
class FixedMetrics : public GlyphMetrics {
 public:
  float Advance(char32_t cp, float size, bool bold) const override {
    float w = cp == U' ' ? 0.25f : IsCjk(cp) ? 1.0f : 0.5f;
    return size * w + (bold ? size * 0.1f : 0.0f);
  }
  float Ascender(float size) const override { return 0.8f * size; }
  float Descender(float size) const override { return 0.2f * size; }
  float LineHeight(float size) const override { return 1.25f * size; }
};

class UiFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;

  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    rt = std::make_unique<Runtime>();
    Input::Reset();
    Input::SetScreenSize({1280, 720});
  }
  void TearDown() override {
    rt.reset();
    Text::SetMetricsForTesting(nullptr);
    Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  }

  /// A root canvas; with a scaler at the given reference resolution and match when `scaled`.
  GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, bool scaled = false,
                         Vector2 reference = {1280, 720}, float match = 0) {
    GameObject* go = GameObject::Create(name, true);
    if (scaled) {
      auto* s = go->AddComponent<CanvasScaler>();
      s->referenceResolution = reference;
      s->matchWidthOrHeight = match;
    }
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
  }

  /// A child element placed by anchors, pivot, anchored position and size delta.
  static GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                              Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, true);
    go->transform().SetParent(&parent->transform(), false);
    RectTransform* rt = go->rectTransform();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
  }
  /// A centred element of `size` at `pos` from the parent's centre.
  static GameObject* MakeBox(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  }
  /// A centred element with an Image (a raycast target).
  static Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    return MakeBox(name, parent, pos, size)->AddComponent<Image>();
  }
  /// Screen centre of an element.
  static Vector2 Centre(GameObject* go) { return ScreenRect(*go->rectTransform()).center(); }
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.width, expected.width, tol);
  EXPECT_NEAR(actual.height, expected.height, tol);
}

}  // namespace engine::ui
