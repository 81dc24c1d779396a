// Vaulter UI — Text: UTF-8 text in the game's font, Chinese and Latin mixed.
//
//   { "type": "Text", "text": "开始游戏", "fontSize": 32, "color": "#ffffff", "alignment": "MiddleCenter",
//     "bold": true, "outlineWidth": 2, "outlineColor": "#00000099" }
//   { "type": "Text", "text": "A long caption", "bestFit": true, "bestFitMinSize": 14, "bestFitMaxSize": 30 }
//
// Lines break as engine/ui/text_layout.h describes, inside the RectTransform's rectangle; "\n" breaks a line.
// horizontalOverflow Overflow keeps each paragraph on one line; verticalOverflow Truncate drops the lines that do
// not fit the height (the first line always shows). bestFit shrinks (or grows) the size, in whole steps between
// bestFitMinSize and bestFitMaxSize, to the largest one at which the text fits its box.
// Layout is cached and redone only when the text, the settings or the box change.
#pragma once

#include <string>

#include "engine/ui/enum_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  /// An outline of this width (in canvas units) around every glyph; 0 for none.
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 0.6f};

  /// Width of the text on one line per paragraph, at fontSize.
  float preferredWidth() const;
  /// Height of the text wrapped at the current width (unwrapped with horizontalOverflow Overflow), at fontSize.
  float preferredHeight() const;
  /// The layout for the current rectangle (cached).
  const TextLayout& layout() const;
  /// The size in use (fontSize, or what best fit chose).
  float fontSizeUsed() const { return layout().fontSize; }

  void PopulateMesh(UIMeshContext& ctx) override;

  /// The metrics text is laid out with (the game's font unless a test swaps them in). Not owned.
  static const GlyphMetrics& metrics();
  static void SetMetricsForTesting(const GlyphMetrics* metrics);

 private:
  TextSettings Settings() const;
  mutable TextLayout layout_;
  mutable std::string cachedText_;
  mutable std::u32string decoded_;
  mutable TextSettings cachedSettings_;
  mutable Vector2 cachedBox_{-1, -1};
  mutable bool cachedBestFit_ = false;
  mutable int cachedMin_ = 0, cachedMax_ = 0;
  mutable const GlyphMetrics* cachedMetrics_ = nullptr;
  mutable bool valid_ = false;
};

}  // namespace engine::ui

