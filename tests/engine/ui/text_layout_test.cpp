// Text layout: line breaking of mixed Chinese and English, explicit breaks, alignment, measuring, best fit, UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

const FixedMetrics kMetrics;  // size 10: ideograph 10, Latin 5, space 2.5, line height 12.5

std::vector<std::string> Lines(const std::string& text, float width, float size = 10) {
  std::vector<std::string> out;
  for (const auto& l : BreakLines(DecodeUtf8(text), width, size, false, kMetrics)) out.push_back(EncodeUtf8(l));
  return out;
}

struct BreakCase {
  const char* text;
  float width;
  std::vector<std::string> lines;
};

TEST(TextLayout, BreaksMixedChineseAndEnglishLines) {
  const BreakCase cases[] = {
      {"开始游戏", 1000, {"开始游戏"}},
      {"开始游戏", 25, {"开始", "游戏"}},                       // anywhere between ideographs
      {"开始游戏", 40, {"开始游戏"}},                           // exactly full
      {"Start Game", 30, {"Start", "Game"}},                    // at the space
      {"Start Game", 47.5f, {"Start Game"}},                    // exactly full
      {"ab cd", 10, {"ab", "cd"}},                              // the space at the end of a line takes no room
      {"ab   cd", 10, {"ab", "cd"}},                            // nor do several
      {"开始Start游戏", 40, {"开始", "Start游", "戏"}},          // between an ideograph and a Latin word
      {"开始Start", 30, {"开始", "Start"}},                     // never inside the Latin word
      {"Supercalifragilistic", 30, {"Superc", "alifra", "gilist", "ic"}},  // a word wider than the box alone
      {"go Supercalifragilistic", 30, {"go", "Superc", "alifra", "gilist", "ic"}},
      {"你好，世界", 25, {"你", "好，", "世界"}},                // a comma never starts a line
      {"他说「好的」", 30, {"他说", "「好", "的」"}},            // an opening quote never ends one
      {"Game over.", 25, {"Game", "over."}},
      {"按下 Start 开始", 40, {"按下", "Start 开", "始"}},
      {"", 100, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(c.text, c.width), c.lines);
  }
}

TEST(TextLayout, ExplicitLineBreaksAlwaysEndALine) {
  const BreakCase cases[] = {
      {"第一行\n第二行", 1000, {"第一行", "第二行"}},
      {"a\n\nb", 1000, {"a", "", "b"}},
      {"abc\n", 1000, {"abc", ""}},
      {"\nabc", 1000, {"", "abc"}},
      {"Start Game\n开始游戏", 30, {"Start", "Game", "开始游", "戏"}},
      {"ab \ncd", 1000, {"ab", "cd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(c.text, c.width), c.lines);
  }
}

TEST(TextLayout, MeasuresWidthUnwrappedAndHeightWrapped) {
  struct Case {
    const char* text;
    float width, wrapWidth, height;
  };
  const Case cases[] = {
      {"Start Game", 47.5f, 1000, 12.5f},
      {"Start Game", 47.5f, 30, 25},
      {"ab\nabcd", 20, 1000, 25},
      {"开始游戏", 40, 25, 25},
      {"trailing   ", 40, 1000, 12.5f},  // trailing spaces do not widen the text
      {"", 0, 1000, 12.5f},
  };
  TextSettings s;
  s.fontSize = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto t = DecodeUtf8(c.text);
    EXPECT_FLOAT_EQ(MeasureWidth(t, 10, false, kMetrics), c.width);
    EXPECT_FLOAT_EQ(MeasureHeight(t, c.wrapWidth, s, kMetrics), c.height);
  }
  // Bold glyphs are wider.
  EXPECT_GT(MeasureWidth(DecodeUtf8("Start"), 10, true, kMetrics), MeasureWidth(DecodeUtf8("Start"), 10, false, kMetrics));
}

TEST(TextLayout, AlignsLinesInTheBox) {
  struct Case {
    TextAnchor anchor;
    float x, baseline;  // of the single line "ab" (width 10) in a 100×50 box
  };
  // Line box 12.5 high; glyph ascent + descent 10, so the baseline sits 0.925 em below the line's top.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 50 - 9.25f},       {TextAnchor::UpperCenter, 45, 50 - 9.25f},
      {TextAnchor::UpperRight, 90, 50 - 9.25f},     {TextAnchor::MiddleLeft, 0, 31.25f - 9.25f},
      {TextAnchor::MiddleCenter, 45, 31.25f - 9.25f}, {TextAnchor::MiddleRight, 90, 31.25f - 9.25f},
      {TextAnchor::LowerLeft, 0, 12.5f - 9.25f},    {TextAnchor::LowerCenter, 45, 12.5f - 9.25f},
      {TextAnchor::LowerRight, 90, 12.5f - 9.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    TextSettings s;
    s.fontSize = 10;
    s.alignment = c.anchor;
    TextLayout l = LayoutText(DecodeUtf8("ab"), {100, 50}, s, kMetrics);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l.lines[0].x, c.x);
    EXPECT_FLOAT_EQ(l.lines[0].baseline, c.baseline);
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(l.glyphs[1].x, c.x + 5);
  }
}

TEST(TextLayout, TruncatesLinesThatDoNotFitUnlessOverflowing) {
  TextSettings s;
  s.fontSize = 10;
  auto text = DecodeUtf8("一二三四五六七八九十");  // 100 wide: five lines of two in a 20-wide box
  TextLayout cut = LayoutText(text, {20, 30}, s, kMetrics);
  EXPECT_EQ(cut.lines.size(), 2u);  // 30 / 12.5 → two whole lines
  EXPECT_TRUE(cut.truncated);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout all = LayoutText(text, {20, 30}, s, kMetrics);
  EXPECT_EQ(all.lines.size(), 5u);
  EXPECT_FALSE(all.truncated);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  TextLayout wide = LayoutText(text, {20, 30}, s, kMetrics);
  EXPECT_EQ(wide.lines.size(), 1u);
  EXPECT_FLOAT_EQ(wide.width, 100);
  // A box smaller than one line still shows the first line.
  s = {};
  s.fontSize = 10;
  EXPECT_EQ(LayoutText(text, {20, 5}, s, kMetrics).lines.size(), 1u);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    Vector2 box;
    int minSize, maxSize, expected;
  };
  const Case cases[] = {
      {"开始游戏", {40, 20}, 5, 40, 10},   // one line of four at 10; at 11 it wraps and is too tall
      {"开始游戏", {40, 60}, 5, 40, 20},   // two lines of two at 20 (40 wide, 50 tall)
      {"开始游戏", {400, 400}, 5, 40, 40}, // room to spare: the maximum
      {"开始游戏", {4, 4}, 8, 40, 8},      // nothing fits: the minimum
      {"Start Game", {50, 13}, 5, 40, 10},
      {"Supercalifragilistic", {50, 100}, 1, 40, 5},  // words are not split while a smaller size keeps them whole
  };
  TextSettings s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BestFitSize(DecodeUtf8(c.text), c.box, s, c.minSize, c.maxSize, kMetrics), c.expected);
  }
}

TEST(TextLayout, DecodesUtf8AndMarksMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("开A"), (std::u32string{0x5F00, U'A'}));
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x9A\x97"), (std::u32string{0x1F697}));
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(DecodeUtf8("\xC0\x80"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong NUL
  EXPECT_EQ(DecodeUtf8("\xE5\xBC"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // a surrogate
  for (const char* s : {"开始游戏 Start Game", "第 20 关 · Level 20", "🚗"}) EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
}

class TextComponentTest : public UiFixture {};

TEST_F(TextComponentTest, MeasuresAndCachesItsLayout) {
  Text::SetMetricsForTesting(&kMetrics);
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeBox("Caption", canvas, {0, 0}, {30, 100});
  Text* t = go->AddComponent<Text>();
  t->fontSize = 10;
  t->text = "Start Game";
  EXPECT_FLOAT_EQ(t->preferredWidth(), 47.5f);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 25);  // wrapped at the box's 30 units
  ASSERT_EQ(t->layout().lines.size(), 2u);
  t->text = "Start";
  EXPECT_EQ(t->layout().lines.size(), 1u) << "a changed text lays out again";
  go->rectTransform()->sizeDelta = {10, 100};
  EXPECT_EQ(t->layout().lines.size(), 3u) << "a changed box lays out again";
  t->bestFit = true;
  t->bestFitMinSize = 2;
  t->bestFitMaxSize = 30;
  go->rectTransform()->sizeDelta = {50, 20};
  EXPECT_FLOAT_EQ(t->fontSizeUsed(), 16);  // "Start" is 2.5 em: 16 → 40 wide, 20 tall; 17 is too tall
}

TEST_F(TextComponentTest, RealFontLaysOutChineseAndEnglish) {
  Font& font = Font::Default();
  if (!font.available()) GTEST_SKIP() << "no font installed";
  EXPECT_GT(font.Advance(U'开', 20, false), font.Advance(U'i', 20, false));
  EXPECT_GT(font.Advance(U'W', 20, true), font.Advance(U'W', 20, false));
  EXPECT_GT(font.LineHeight(20), font.Ascender(20));
  if (font.mainFile().find("wqy") != std::string::npos) {
    const AtlasGlyph* g = font.Glyph(U'游', 24, false);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->width, 10);
    EXPECT_GT(g->height, 10);
  }
  EXPECT_EQ(font.Glyph(U' ', 24, false), nullptr) << "a space has no pixels";

  // Every line of a wrapped paragraph fits, and the lines hold every character of it, in order (only the spaces
  // where a line broke are gone).
  const std::string para =
      "欢迎来到 Vaulter！驾驶你的赛车在漂浮的特技赛道上飞驰，按顺序穿过每一道检查点。Drive fast, land clean, "
      "and never fall off the track!";
  TextSettings s;
  s.fontSize = 18;
  TextLayout l = LayoutText(DecodeUtf8(para), {300, 1000}, s, font);
  ASSERT_GT(l.lines.size(), 2u);
  std::u32string joined, original;
  for (const auto& line : l.lines) {
    EXPECT_LE(line.width, 300.0f + 1e-3f);
    joined += line.text;
  }
  for (char32_t c : DecodeUtf8(para))
    if (c != U' ') original += c;
  std::erase(joined, U' ');
  EXPECT_EQ(EncodeUtf8(joined), EncodeUtf8(original));
}

}  // namespace
}  // namespace engine::ui
