/*
 * Text passes through three stages: decodeUtf8 yields code points, LineBreaker cuts them into
 * index ranges with measured widths, and layOutText places each range and emits its quads. Lines
 * hold indices into the decoded string, so that string has to outlive them. Measuring and placing
 * add up the same advances and kerning, which is why alignment computed from a line's width fits
 * the glyphs drawn.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace whisk {

namespace {

// The range may still include trailing spaces that the width leaves out, so on a right-aligned
// line they fall past the edge and the last letter sits on it.
struct Line {
  size_t begin;  // code point range in the text
  size_t end;
  float width;   // pen advance without trailing spaces
};

class LineBreaker {
 public:
  LineBreaker(FontAtlas& font, const std::u32string& text) : font_(font), text_(text) {}

  // Lines of the whole text: paragraphs end at '\n', and each is wrapped at `boxWidth` (0: no wrapping).
  std::vector<Line> breakLines(float boxWidth) {
    std::vector<Line> lines;
    size_t begin = 0;
    // The test is <= so that empty text still gives one empty line, and "ab\n" gives two: "ab" and
    // an empty one.
    while (begin <= text_.size()) {
      size_t paragraphEnd = std::min(text_.find(U'\n', begin), text_.size());
      breakParagraph(begin, paragraphEnd, boxWidth, &lines);
      begin = paragraphEnd + 1;
    }
    return lines;
  }

 private:
  // The pen advance of code point i on a line starting at lineBegin, with the kerning from its neighbour.
  float advanceAt(size_t i, size_t lineBegin) {
    // A glyph the font lacks counts as zero wide. The first code point of a line takes no kerning,
    // so an advance holds only for the lineBegin it was measured with.
    const Glyph* glyph = font_.glyph(text_[i]);
    float kern = i > lineBegin ? font_.kerning(text_[i - 1], text_[i]) : 0;
    return (glyph ? glyph->advance : 0) + kern;
  }

  float width(size_t begin, size_t end, bool withTrailingSpaces) {
    if (!withTrailingSpaces)
      while (end > begin && text_[end - 1] == U' ') --end;
    float total = 0;
    for (size_t i = begin; i < end; ++i) total += advanceAt(i, begin);
    return total;
  }

  void breakParagraph(size_t begin, size_t end, float boxWidth, std::vector<Line>* lines) {
    size_t lineBegin = begin;
    size_t lastSpace = std::u32string::npos;  // the last space after a letter of the current line
    bool lineHasLetter = false;
    float penX = 0;
    for (size_t i = begin; i < end; ++i) {
      float advance = advanceAt(i, lineBegin);
      // A space never forces a break, so trailing spaces may hang over the box. Requiring i >
      // lineBegin leaves at least one code point on each line, even when the box is narrower than
      // a glyph.
      if (boxWidth > 0 && text_[i] != U' ' && i > lineBegin && penX + advance > boxWidth) {
        // With advances of 10 and a box of 50, "aaa bbb" overflows at the second b (50 + 10): the
        // line "aaa" is stored with width 30 and the next one starts at the first b.
        if (lastSpace != std::u32string::npos) {
          lines->push_back({lineBegin, lastSpace, width(lineBegin, lastSpace, false)});
          lineBegin = lastSpace + 1;
          while (lineBegin < i && text_[lineBegin] == U' ') ++lineBegin;
        } else {  // one word wider than the box: break it between letters
          lines->push_back({lineBegin, i, width(lineBegin, i, false)});
          lineBegin = i;
        }
        lastSpace = std::u32string::npos;
        lineHasLetter = false;
        // The code points before i that moved to the new line were scanned as part of the old one,
        // so the break state is rebuilt for them.
        for (size_t j = lineBegin; j < i; ++j) {
          if (text_[j] == U' ' && lineHasLetter) lastSpace = j;
          if (text_[j] != U' ') lineHasLetter = true;
        }
        penX = width(lineBegin, i, true);
        // Measured again because i may now open the line, where its kerning no longer applies.
        advance = advanceAt(i, lineBegin);
      }
      if (text_[i] == U' ' && lineHasLetter) lastSpace = i;
      if (text_[i] != U' ') lineHasLetter = true;
      penX += advance;
    }
    lines->push_back({lineBegin, end, width(lineBegin, end, false)});
  }

  FontAtlas& font_;
  const std::u32string& text_;
};

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = uint8_t(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // impossible lead.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 0;
    char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1f : length == 3 ? byte & 0x0f : byte & 0x07;
    bool valid = length > 0 && i + size_t(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      auto continuation = uint8_t(text[i + size_t(k)]);
      valid = (continuation & 0xc0) == 0x80;
      // Each continuation adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      c = (c << 6) | (continuation & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < kSmallest[length] || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)) valid = false;
    if (valid) {
      out.push_back(c);
      i += size_t(length);
    } else {
      out.push_back(U'\uFFFD');
      // Only one byte is skipped, so decoding resumes at the next possible lead; the overlong C0
      // 80 gives two U+FFFD.
      ++i;
    }
  }
  return out;
}

TextLayout layOutText(FontAtlas& font, std::string_view utf8, const TextLayoutOptions& options) {
  std::u32string text = decodeUtf8(utf8);
  float outline = float(font.outlineSize());
  // Kept at 1 or more because 0 would switch wrapping off; a box of 100 with an outline of 2 wraps
  // at 96.
  float wrapWidth = options.boxWidth > 0 ? std::max(options.boxWidth - 2 * outline, 1.0f) : 0;
  LineBreaker breaker(font, text);
  std::vector<Line> lines = breaker.breakLines(wrapWidth);

  TextLayout layout;
  layout.lineCount = int(lines.size());
  float lineHeight = options.lineHeight > 0 ? options.lineHeight : font.lineHeight();
  float widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  float contentWidth = wrapWidth > 0 ? wrapWidth : widest;
  float contentHeight = lineHeight * float(lines.size());
  layout.boxSize = Size(options.boxWidth > 0 ? options.boxWidth : widest + 2 * outline,
                        options.boxHeight > 0 ? options.boxHeight : contentHeight + 2 * outline);

  // Negative when the lines are taller than the box; centred text then overflows equally above and
  // below.
  float spare = layout.boxSize.height - 2 * outline - contentHeight;
  float top = layout.boxSize.height - outline;
  if (options.verticalAlignment == VerticalAlignment::center) top -= spare / 2;
  if (options.verticalAlignment == VerticalAlignment::bottom) top -= spare;
  // The first baseline sits the ascender below the top, with the line height's extra leading split evenly.
  float leading = lineHeight - (font.ascender() - font.descender());
  // The descender is negative below the baseline: ascender 16, descender -4 and line height 24
  // leave a leading of 4, putting the baseline 18 under the top.
  float firstBaseline = top - leading / 2 - font.ascender();

  // Fill quads are held back until every outline is stored, so no outline covers a neighbour's
  // fill.
  std::vector<TextQuad> fill;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = outline;
    if (options.alignment == TextAlignment::center) x += (contentWidth - line.width) / 2;
    if (options.alignment == TextAlignment::right) x += contentWidth - line.width;
    float baseline = firstBaseline - lineHeight * float(l);
    for (size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) x += font.kerning(text[i - 1], text[i]);
      for (bool isOutline : {true, false}) {
        if (isOutline && outline <= 0) continue;
        const Glyph* glyph = font.glyph(text[i], isOutline);
        // Glyphs without ink, such as spaces, give no quad, but the pen still advances below.
        if (!glyph || glyph->width <= 0 || glyph->height <= 0) continue;
        TextQuad quad;
        quad.rect = Rect(x + glyph->left, baseline + glyph->top - glyph->height, glyph->width, glyph->height);
        quad.topLeft = glyph->topLeft;
        quad.bottomRight = glyph->bottomRight;
        quad.page = glyph->page;
        quad.line = int(l);
        quad.outline = isOutline;
        (isOutline ? layout.quads : fill).push_back(quad);
      }
      if (const Glyph* glyph = font.glyph(text[i])) x += glyph->advance;
    }
  }
  layout.quads.insert(layout.quads.end(), fill.begin(), fill.end());
  for (int p = 0; p < font.pageCount(); ++p) layout.pages.emplace_back(font.page(p));
  return layout;
}

}  // namespace whisk
