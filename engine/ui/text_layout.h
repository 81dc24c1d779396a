// Vaulter UI — text layout: line breaking, alignment and measuring, independent of drawing.
//
// Line breaking follows how mixed Chinese and English is set:
// - "\n" always ends a line;
// - a line may break between any two Chinese (CJK) characters and between a CJK character and a Latin one;
// - Latin words break only at spaces; a word is split between letters only when it alone is wider than the box;
// - spaces at the end of a line take no room (they never push a word down, and alignment ignores them);
// - closing punctuation (，。！？、：；）」》 and ,.!?:;) never starts a line and opening punctuation (（「《) never ends
//   one: they travel with their neighbour.
// Coordinates are in the text box's units with y up; a line's baseline sits in its line box so that the glyphs are
// centred vertically in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/enum_codec.h"
#include "engine/ui/font.h"

namespace engine::ui {

enum class TextAnchor : int {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

/// UTF-8 to code points; malformed bytes become U+FFFD (one per bad byte) so nothing is silently dropped.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
/// Chinese, Japanese and Korean characters and full-width punctuation: a line may break beside them.
bool IsCjk(char32_t cp);

struct TextSettings {
  float fontSize = 14;
  bool bold = false;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

struct LaidGlyph {
  char32_t cp;
  float x;        // pen position from the box's left edge
  float baseline; // from the box's bottom edge
  float advance;
};

struct LaidLine {
  int firstGlyph = 0, glyphCount = 0;
  float width = 0;     // without trailing spaces
  float x = 0;         // left edge after alignment
  float baseline = 0;  // from the box's bottom edge
  std::u32string text; // the characters of the line, trailing spaces removed (tests and tools read it)
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // drawable characters (no line breaks, no trailing spaces)
  std::vector<LaidLine> lines;
  float width = 0;     // widest line
  float height = 0;    // lines × line height (of the lines kept)
  float fontSize = 0;  // the size used (best fit may shrink it)
  bool truncated = false;  // lines were dropped because they did not fit the box's height
};

/// Splits `text` into lines no wider than `maxWidth` (pass a huge width for no wrapping). Each line is returned
/// without its trailing spaces and without the "\n".
std::vector<std::u32string> BreakLines(const std::u32string& text, float maxWidth, float size, bool bold,
                                       const GlyphMetrics& metrics);

/// Lays `text` out in a box of `boxSize` (lower-left corner at the origin).
TextLayout LayoutText(const std::u32string& text, Vector2 boxSize, const TextSettings& settings,
                      const GlyphMetrics& metrics);

/// Width of the text without wrapping (its widest line) and height of the text wrapped at `wrapWidth`.
float MeasureWidth(const std::u32string& text, float size, bool bold, const GlyphMetrics& metrics);
float MeasureHeight(const std::u32string& text, float wrapWidth, const TextSettings& settings,
                    const GlyphMetrics& metrics);

/// The largest whole size in [minSize, maxSize] at which the text fits the box (minSize when none does).
float BestFitSize(const std::u32string& text, Vector2 boxSize, const TextSettings& settings, int minSize, int maxSize,
                  const GlyphMetrics& metrics);

}  // namespace engine::ui

namespace engine {
VLT_UI_ENUM_NAMES(ui::TextAnchor, {"UpperLeft", ui::TextAnchor::UpperLeft}, {"UpperCenter", ui::TextAnchor::UpperCenter},
                  {"UpperRight", ui::TextAnchor::UpperRight}, {"MiddleLeft", ui::TextAnchor::MiddleLeft},
                  {"MiddleCenter", ui::TextAnchor::MiddleCenter}, {"MiddleRight", ui::TextAnchor::MiddleRight},
                  {"LowerLeft", ui::TextAnchor::LowerLeft}, {"LowerCenter", ui::TextAnchor::LowerCenter},
                  {"LowerRight", ui::TextAnchor::LowerRight});
VLT_UI_ENUM_NAMES(ui::HorizontalWrapMode, {"Wrap", ui::HorizontalWrapMode::Wrap},
                  {"Overflow", ui::HorizontalWrapMode::Overflow});
VLT_UI_ENUM_NAMES(ui::VerticalWrapMode, {"Truncate", ui::VerticalWrapMode::Truncate},
                  {"Overflow", ui::VerticalWrapMode::Overflow});
}  // namespace engine
