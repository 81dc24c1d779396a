// Vaulter UI — canvases: the roots of UI trees, drawn over the 3D scene (screen-space overlay).
//
// A root Canvas (one with no Canvas above it) covers the screen: each frame its RectTransform is set to the screen
// size divided by the scale factor, scaled by that factor, and placed so that its lower-left corner is the screen's.
// Children lay out inside it with anchors as usual, in reference pixels. A Canvas below another Canvas is laid out
// as a plain element of the outer one.
//
//   { "name": "Canvas", "rect": {}, "components": [
//       { "type": "Canvas", "sortingOrder": 10 },
//       { "type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5 } ] }
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/enum_codec.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class CanvasScaler;

class Canvas : public Component {
 public:
  /// Higher draws on top and takes the pointer first.
  int sortingOrder = 0;

  /// The scale from canvas units to screen pixels (1 without a CanvasScaler).
  float scaleFactor() const;
  /// True when no Canvas sits above this one.
  bool isRootCanvas() const;
  /// Sets this root canvas's RectTransform to cover the screen (done every frame by the UI; call it after creating
  /// a canvas in code if you read layout before the next frame).
  void ApplyScreenLayout();
  /// Local → screen map of the canvas root.
  Affine2 RootToScreen() const;

  /// Enabled root canvases in draw order (sortingOrder, then the order they were enabled).
  static std::vector<Canvas*> RootCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  uint64_t enableSequence() const { return enableSeq_; }

 private:
  const CanvasScaler* Scaler() const;

  uint64_t enableSeq_ = 0;
  mutable Ref<CanvasScaler> scaler_;  // the object's first scaler, while it is enabled
};

enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

/// Scales a canvas with the screen: scale = exp(lerp(log(w / rw), log(h / rh), match)), so match 0 follows the
/// width, 1 the height, 0.5 the geometric mean.
class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;
  /// The scale in ConstantPixelSize mode.
  float scaleFactor = 1;

  /// The scale for a screen of `screen` pixels.
  float ComputeScale(Vector2 screen) const;
  static float ScaleFor(Vector2 screen, Vector2 reference, float match);

  void OnEnable() override;
};

}  // namespace engine::ui

namespace engine {
VLT_UI_ENUM_NAMES(ui::ScaleMode, {"ConstantPixelSize", ui::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", ui::ScaleMode::ScaleWithScreenSize});
}  // namespace engine
