// Vaulter UI — Image: a sprite, a tinted rectangle or a procedural shape.
//
// In a template "type" names the component, so the image's kind is the field "imageType":
//   { "type": "Image", "sprite": "UI/Sprites/coin", "preserveAspect": true }
//   { "type": "Image", "sprite": "UI/Sprites/panel", "imageType": "Sliced", "border": [24, 24, 24, 24] }
//   { "type": "Image", "sprite": "UI/Sprites/bar", "imageType": "Filled", "fillMethod": "Horizontal",
//     "fillAmount": 0.6 }
//   { "type": "Image", "shape": "rounded", "cornerRadius": 24, "color": "#ffffff",
//     "shadow": true, "shadowOffset": [0, -6], "shadowColor": "#00000055", "shadowSoftness": 14 }
//   { "type": "Image", "shape": "circle", "color": "#ff8a00" }
//
// Kinds: Simple stretches the sprite over the rectangle (preserveAspect fits it instead); Sliced keeps the border
// (from the sprite's "<name>.json", or this image's own `border` when set) at its pixel size and stretches the
// middle; Filled shows fillAmount (0…1) of the picture, horizontally, vertically or as a clock sweep.
// Without a sprite the image draws its `shape` in its colour: a rectangle, a rounded rectangle or a circle (the
// largest circle that fits), optionally over a soft drop shadow. Rounded and circle shapes clip a sprite too.
// Hit test: with alphaHitTestMinimumThreshold > 0 a click counts only where the picture's alpha (or the shape's
// coverage) is at least the threshold.
#pragma once

#include <memory>

#include "engine/ui/enum_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

enum class ImageType : int { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 4 };
/// Where a fill starts. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial360: Bottom 0, Right 1,
/// Top 2, Left 3.
enum class ImageShape : int { Rect = 0, Rounded = 1, Circle = 2 };

class Image : public Graphic {
 public:
  SpritePtr sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;  // clamped to 0…1 when drawn
  bool fillClockwise = true;
  bool fillCenter = true;  // Sliced: draw the middle
  bool preserveAspect = false;
  /// Nine-slice border in sprite pixels (left, bottom, right, top); all zero: the sprite's own.
  Vector4 border;
  /// Sliced: borders are drawn this many times smaller (2 draws a 52-pixel cap 26 units wide on a smaller button).
  float pixelsPerUnitMultiplier = 1;
  float alphaHitTestMinimumThreshold = 0;

  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 16;
  bool shadow = false;
  Vector2 shadowOffset{0, -6};
  Color shadowColor{0, 0, 0, 0.35f};
  float shadowSoftness = 12;

  /// Sizes the RectTransform to the sprite's pixel size (anchors collapse to anchorMin).
  void SetNativeSize();
  /// The border in use (this image's, else the sprite's).
  Vector4 activeBorder() const;
  /// Where the picture is drawn inside the rectangle (the rectangle itself unless preserveAspect fits it).
  Rect drawRect() const;

  bool IsRaycastLocationValid(Vector2 screenPoint) override;
  void PopulateMesh(UIMeshContext& ctx) override;

 private:
  void AddSimple(UIMeshContext& ctx, const Rect& r, Color c);
  void AddSliced(UIMeshContext& ctx, const Rect& r, Color c);
  void AddFilled(UIMeshContext& ctx, const Rect& r, Color c);
  /// Picture alpha (or shape coverage) at a local point; -1 when outside the picture.
  float AlphaAt(Vector2 local) const;
};

}  // namespace engine::ui

namespace engine {
VLT_UI_ENUM_NAMES(ui::ImageType, {"Simple", ui::ImageType::Simple}, {"Sliced", ui::ImageType::Sliced},
                  {"Filled", ui::ImageType::Filled});
VLT_UI_ENUM_NAMES(ui::FillMethod, {"Horizontal", ui::FillMethod::Horizontal}, {"Vertical", ui::FillMethod::Vertical},
                  {"Radial360", ui::FillMethod::Radial360});
VLT_UI_ENUM_NAMES(ui::ImageShape, {"rect", ui::ImageShape::Rect}, {"rounded", ui::ImageShape::Rounded},
                  {"circle", ui::ImageShape::Circle});
}  // namespace engine
