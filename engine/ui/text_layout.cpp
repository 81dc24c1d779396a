/*
 * Converts between UTF-8 and code points, and breaks, places and measures text using widths from a
 * GlyphMetrics. The layout and measuring functions compute one advance per character and hand them
 * to BreakRanges, whose index ranges are the lines, so measured and drawn text break alike.
 * BestFitSize runs those measurements at several sizes to choose one. Nothing is kept between
 * calls, and y runs up from the bottom of the box.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {
// Slack for float rounding, shared by breaking, truncating and fitting, so text that exactly fills
// its box is not pushed out by a tiny error.
constexpr float kFitEpsilon = 1e-3f;

// U+00A0 is not listed, so a no-break space between two Latin words gives no place to break.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool IsLineBreak(char32_t c) { return c == U'\n'; }
// A carriage return takes no width and draws nothing but does not end a line, so "\r\n" breaks
// once.
bool IsControl(char32_t c) { return c == U'\n' || c == U'\r'; }

// Punctuation that must not begin a line (it closes something or ends a clause).
bool NoLineStart(char32_t c) {
  switch (c) {
    case U',': case U'.': case U'!': case U'?': case U':': case U';': case U')': case U']': case U'}': case U'%':
    case 0x2019: case 0x201D: case 0x2026:  // ’ ” …
    case 0xFF0C: case 0x3002: case 0xFF01: case 0xFF1F: case 0x3001: case 0xFF1A: case 0xFF1B: case 0xFF09:
    case 0x300D: case 0x300F: case 0x300B: case 0x3009: case 0x3011: case 0x3015: case 0xFF5E: case 0x30FC:
    case 0xFF05:
      return true;
    default:
      return false;
  }
}
// Punctuation that must not end a line (it opens something).
bool NoLineEnd(char32_t c) {
  switch (c) {
    case U'(': case U'[': case U'{': case 0x2018: case 0x201C:
    case 0xFF08: case 0x300C: case 0x300E: case 0x300A: case 0x3008: case 0x3010: case 0x3014:
      return true;
    default:
      return false;
  }
}

/// May a line break before text[i] (0 < i)?
bool BreakAllowedBefore(const std::u32string& t, size_t i) {
  // The order of the tests matters: a space before the position allows a break even where the
  // punctuation rules would refuse it. Otherwise Latin letters hold together, while a CJK
  // character on either side permits a break.
  char32_t prev = t[i - 1], cur = t[i];
  if (IsSpace(cur)) return false;  // spaces stay at the end of the line before
  if (IsSpace(prev)) return true;
  if (NoLineStart(cur) || NoLineEnd(prev)) return false;
  return IsCjk(prev) || IsCjk(cur);
}

float AdvanceOf(char32_t c, float size, bool bold, const GlyphMetrics& m) {
  if (IsControl(c)) return 0;
  // A tab is a fixed four spaces wide wherever it stands; there are no tab stops.
  if (c == U'\t') return 4 * m.Advance(U' ', size, bold);
  return m.Advance(c, size, bold);
}

struct Range {
  size_t begin, end;  // end excludes trailing spaces
};

/// Greedy line breaking; see the header for the rules.
std::vector<Range> BreakRanges(const std::u32string& t, const std::vector<float>& adv, float maxWidth) {
  // Holds at least one range on return, even for empty text. Ranges index into t and leave out the
  // line breaks themselves.
  std::vector<Range> lines;
  auto trimmedEnd = [&](size_t b, size_t e) {
    while (e > b && IsSpace(t[e - 1])) --e;
    return e;
  };
  auto width = [&](size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) w += adv[i];
    return w;
  };
  size_t ps = 0;
  const size_t n = t.size();
  // The test is <= so that a final "\n" yields an empty last line: "a\n" gives the ranges [0,1)
  // and [2,2).
  while (ps <= n) {
    size_t pe = ps;
    while (pe < n && !IsLineBreak(t[pe])) ++pe;
    // One paragraph [ps, pe).
    size_t lineStart = ps;
    float lineWidth = 0;  // including trailing spaces of what the line holds
    size_t segStart = ps;
    while (segStart < pe) {
      // A segment is the shortest piece that may not be broken, together with the spaces after it.
      size_t segEnd = segStart + 1;
      while (segEnd < pe && !BreakAllowedBefore(t, segEnd)) ++segEnd;
      size_t visEnd = trimmedEnd(segStart, segEnd);
      float visW = width(segStart, visEnd);
      float fullW = visW + width(visEnd, segEnd);
      bool lineEmpty = lineStart == segStart;
      // Only the visible part has to fit; trailing spaces may hang over the edge. With 10-wide
      // characters and a width of 50, "abc de" has 40 on the line after "abc ", and 20 more is too
      // much, so "de" moves down and the first line is trimmed to "abc".
      if (!lineEmpty && lineWidth + visW > maxWidth + kFitEpsilon) {
        lines.push_back({lineStart, trimmedEnd(lineStart, segStart)});
        lineStart = segStart;
        lineWidth = 0;
        lineEmpty = true;
      }
      if (lineEmpty && visW > maxWidth + kFitEpsilon) {
        // A word wider than the box on its own: split it between characters, at least one per line.
        float w = 0;
        for (size_t i = segStart; i < visEnd; ++i) {
          // w > 0 lets the first character of a line through however narrow the box is, so each
          // line makes progress. At width 25, four 10-wide letters split two and two.
          if (w > 0 && w + adv[i] > maxWidth + kFitEpsilon) {
            lines.push_back({lineStart, i});
            lineStart = i;
            w = 0;
          }
          w += adv[i];
        }
        // The last piece stays open, so the next segment can still join it if there is room.
        lineWidth = w + (fullW - visW);
      } else {
        lineWidth += fullW;
      }
      segStart = segEnd;
    }
    // Also runs for an empty paragraph, which becomes a blank line.
    lines.push_back({lineStart, trimmedEnd(lineStart, pe)});
    if (pe >= n) break;
    ps = pe + 1;
  }
  return lines;
}

std::vector<float> Advances(const std::u32string& t, float size, bool bold, const GlyphMetrics& m) {
  std::vector<float> adv(t.size());
  // Each character is measured alone, so line widths are plain sums without kerning between pairs.
  for (size_t i = 0; i < t.size(); ++i) adv[i] = AdvanceOf(t[i], size, bold, m);
  return adv;
}
}  // namespace

// ---- UTF-8 ----------------------------------------------------------------------------------------------------------
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the sequence length. 0 marks a byte that cannot start
    // one, such as a stray continuation byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Only one byte is skipped after an error, so decoding picks up again at the next valid start.
    // A text cut off after E4 BD ends in two U+FFFD.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the payload bits of the first byte; each later byte adds six. E4 BD A0 goes 0x4,
    // 0x13D, 0x4F60.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin holds the smallest code point that needs each length: C0 80 decodes to 0 in two bytes,
    // below 0x80, and is refused.
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view t) {
  std::string out;
  // Values are not checked here, so callers must pass valid code points; what DecodeUtf8 returns
  // qualifies.
  for (char32_t c : t) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool IsCjk(char32_t c) {
  // The ranges take in CJK punctuation and full-width forms, so lines may break beside those too
  // unless NoLineStart or NoLineEnd forbids it.
  return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, unified ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);   // extension planes
}

// ---- Layout -----------------------------------------------------------------------------------------------------------
std::vector<std::u32string> BreakLines(const std::u32string& text, float maxWidth, float size, bool bold,
                                       const GlyphMetrics& metrics) {
  std::vector<float> adv = Advances(text, size, bold, metrics);
  std::vector<std::u32string> out;
  for (const Range& r : BreakRanges(text, adv, maxWidth)) out.push_back(text.substr(r.begin, r.end - r.begin));
  return out;
}

TextLayout LayoutText(const std::u32string& text, Vector2 box, const TextSettings& s, const GlyphMetrics& m) {
  TextLayout out;
  out.fontSize = s.fontSize;
  std::vector<float> adv = Advances(text, s.fontSize, s.bold, m);
  // Without wrapping the limit is infinite, so only "\n" ends a line. A negative width counts as
  // 0, which puts one visible character on each line.
  float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(box.x, 0.0f)
                                                                     : std::numeric_limits<float>::infinity();
  std::vector<Range> ranges = BreakRanges(text, adv, maxWidth);

  const float lineHeight = m.LineHeight(s.fontSize) * s.lineSpacing;
  const float asc = m.Ascender(s.fontSize), desc = m.Descender(s.fontSize);
  size_t keep = ranges.size();
  // The height test also guards the division. A 50-high box with 20-high lines keeps two.
  if (s.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
    // Lines that do not fit are dropped; the first line always stays so a too-small box still shows something.
    size_t fit = static_cast<size_t>(std::floor((box.y + kFitEpsilon) / lineHeight));
    keep = std::min(keep, std::max<size_t>(fit, 1));
  }
  out.truncated = keep < ranges.size();
  out.height = static_cast<float>(keep) * lineHeight;

  // Relies on TextAnchor being numbered row by row from the top left, three to a row: 4 gives
  // column 1 and row 1, the centre.
  int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  // The top edge of the text block, measured up from the bottom of the box. Centred, a 40-high
  // block in a 100-high box starts at 70 and ends at 30.
  float top = row == 0 ? box.y : row == 1 ? (box.y + out.height) * 0.5f : out.height;
  // Centre the glyphs' ascent and descent in each line box.
  float baselineOffset = (lineHeight - (asc + desc)) * 0.5f + asc;

  for (size_t li = 0; li < keep; ++li) {
    const Range& r = ranges[li];
    LaidLine line;
    line.firstGlyph = static_cast<int>(out.glyphs.size());
    for (size_t i = r.begin; i < r.end; ++i) line.width += adv[i];
    // A centred line wider than the box gets a negative x and sticks out equally on both sides.
    line.x = col == 0 ? 0.0f : col == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
    // With line height 20, ascent 12 and descent 4 the offset is 2 + 12 = 14, so from a top of 100
    // the baselines are 86, 66 and so on.
    line.baseline = top - static_cast<float>(li) * lineHeight - baselineOffset;
    line.text = text.substr(r.begin, r.end - r.begin);
    float pen = line.x;
    for (size_t i = r.begin; i < r.end; ++i) {
      // Control characters add no glyph but spaces do, so firstGlyph and glyphCount index
      // out.glyphs and not the text.
      if (!IsControl(text[i])) out.glyphs.push_back({text[i], pen, line.baseline, adv[i]});
      pen += adv[i];
    }
    line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
    out.width = std::max(out.width, line.width);
    out.lines.push_back(std::move(line));
  }
  return out;
}

float MeasureWidth(const std::u32string& text, float size, bool bold, const GlyphMetrics& m) {
  std::vector<float> adv = Advances(text, size, bold, m);
  float w = 0;
  // The infinite limit leaves one range per paragraph with its trailing spaces trimmed; the widest
  // one is the result.
  for (const Range& r : BreakRanges(text, adv, std::numeric_limits<float>::infinity())) {
    float lw = 0;
    for (size_t i = r.begin; i < r.end; ++i) lw += adv[i];
    w = std::max(w, lw);
  }
  return w;
}

float MeasureHeight(const std::u32string& text, float wrapWidth, const TextSettings& s, const GlyphMetrics& m) {
  std::vector<float> adv = Advances(text, s.fontSize, s.bold, m);
  float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(wrapWidth, 0.0f)
                                                                     : std::numeric_limits<float>::infinity();
  // Counts all lines, including those that Truncate would drop, and at least one for empty text.
  return static_cast<float>(BreakRanges(text, adv, maxWidth).size()) * m.LineHeight(s.fontSize) * s.lineSpacing;
}

// Binary search over whole sizes; s.fontSize is ignored. It assumes that when a size fits, smaller
// ones do too. If none fits, the smaller bound is returned.
float BestFitSize(const std::u32string& text, Vector2 box, const TextSettings& s, int minSize, int maxSize,
                  const GlyphMetrics& m) {
  if (maxSize < minSize) std::swap(maxSize, minSize);
  auto fits = [&](int size) {
    TextSettings t = s;
    t.fontSize = static_cast<float>(size);
    if (MeasureHeight(text, box.x, t, m) > box.y + kFitEpsilon) return false;
    // Words split between letters do not count as fitting while a smaller size would keep them whole.
    if (t.horizontalOverflow == HorizontalWrapMode::Wrap) {
      std::vector<float> adv = Advances(text, t.fontSize, t.bold, m);
      size_t a = 0;
      while (a < text.size()) {
        while (a < text.size() && (IsSpace(text[a]) || IsControl(text[a]))) ++a;
        size_t b = a + 1;
        while (b < text.size() && !BreakAllowedBefore(text, b) && !IsControl(text[b])) ++b;
        if (a < text.size()) {
          float w = 0;
          // A run can carry trailing spaces, which count as 0 here because they may hang over the
          // edge when lines are broken.
          for (size_t i = a; i < b; ++i) w += IsSpace(text[i]) ? 0 : adv[i];
          if (w > box.x + kFitEpsilon) return false;
        }
        a = b;
      }
      return true;
    }
    // Without wrapping, the widest paragraph has to fit on its single line.
    return MeasureWidth(text, t.fontSize, t.bold, m) <= box.x + kFitEpsilon;
  };
  int lo = minSize, hi = maxSize, best = minSize;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      // Remembers the largest size that has fitted so far, then tries above it. From 10 to 40 the
      // first try is 25; if it fits the next is 33, otherwise 17.
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<float>(best);
}

}  // namespace engine::ui
