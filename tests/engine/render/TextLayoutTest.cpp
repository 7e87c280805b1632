/*
 * Lays out short strings with a real font and checks the line count, box size and quads that come
 * back, mostly as numbers rather than pixels. The shared fixture holds an atlas cache and one
 * plain atlas of size 16, which tests use directly or replace with a larger or outlined one from
 * the same cache. Most tests reduce the quads to ink bounds and compare those with the box; one
 * draws the quads and reads the target back. Heights grow upwards, so the first line has the
 * largest y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace whisk::testing {
namespace {

// The font must be installed at this path: without it the assertion in SetUp fails and no test
// body runs.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLayoutTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    font = atlases.get(kFont, 16);
    ASSERT_TRUE(font);
  }
  // Undoes SetUp in reverse: the pointer into the cache goes first, then the atlases, and the base
  // fixture last.
  void TearDown() override {
    font = nullptr;
    atlases.clear();
    RenderTest::TearDown();
  }

  // Ink bounds of the fill quads of one line (or all lines with -1).
  static Rect bounds(const TextLayout& layout, int line = -1) {
    // The first matching quad seeds the result, so the default rectangle never takes part in the
    // union. It is returned as it stands when nothing matches, as for a line without ink.
    Rect all;
    bool first = true;
    for (const TextQuad& q : layout.quads) {
      if (q.outline || (line >= 0 && q.line != line)) continue;
      all = first ? q.rect : all.unionWithRect(q.rect);
      first = false;
    }
    return all;
  }

  // Draws a layout's quads at `origin` in the target, white, as a text node would.
  void draw(const TextLayout& layout, Vec2 origin, Color4B fill = {255, 255, 255, 255},
            Color4B outline = {255, 0, 0, 255}) {
    for (const TextQuad& q : layout.quads) {
      Quad quad = makeQuad(Rect(q.rect.origin + origin, q.rect.size), q.outline ? outline : fill,
                           AffineTransform::identity(), q.topLeft.u, q.topLeft.v, q.bottomRight.u, q.bottomRight.v);
      // Quads go out one at a time because each names its own page, and in layout order, so
      // outlines placed first end up beneath the fills.
      renderer->drawQuads(&quad, 1, {layout.pages[size_t(q.page)].get()});
    }
  }

  FontAtlasCache atlases;
  FontAtlas* font = nullptr;
};

TEST_F(TextLayoutTest, WordsWrapAtSpacesInsideTheBoxWidth) {
  TextLayout oneLine = layOutText(*font, "cake cake cake");
  EXPECT_EQ(oneLine.lineCount, 1);
  float wordWidth = bounds(layOutText(*font, "cake")).size.width;

  // Room for two words but not three.
  TextLayoutOptions options;
  // Two words and a space take less than two thirds of the width of three words and two spaces, so
  // 0.8 of it holds two words but not three.
  options.boxWidth = oneLine.boxSize.width * 0.8f;
  TextLayout wrapped = layOutText(*font, "cake cake cake", options);
  ASSERT_EQ(wrapped.lineCount, 2);
  EXPECT_EQ(wrapped.boxSize.width, options.boxWidth);
  EXPECT_FLOAT_EQ(wrapped.boxSize.height, 2 * font->lineHeight());
  Rect first = bounds(wrapped, 0), second = bounds(wrapped, 1);
  EXPECT_GT(first.size.width, 1.8f * wordWidth);
  EXPECT_NEAR(second.size.width, wordWidth, 1.0f);
  // Both lines hold the same letters, so their ink bottoms differ by exactly the line advance.
  EXPECT_NEAR(first.getMinY() - second.getMinY(), font->lineHeight(), 0.01f);
  // The second line starts at the left edge, not after a leftover space.
  EXPECT_NEAR(second.getMinX(), first.getMinX(), 1.0f);
  EXPECT_LE(first.getMaxX(), options.boxWidth);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
  TextLayoutOptions options;
  options.boxWidth = 30;
  TextLayout layout = layOutText(*font, "sprinkles", options);
  EXPECT_GE(layout.lineCount, 3);
  for (int line = 0; line < layout.lineCount; ++line) {
    Rect ink = bounds(layout, line);
    EXPECT_GT(ink.size.width, 0) << line;
    EXPECT_LE(ink.getMaxX(), options.boxWidth + 0.5f) << line;
  }
  // Nothing lost: one quad per letter.
  EXPECT_EQ(layout.quads.size(), 9u);
}

TEST_F(TextLayoutTest, NewlinesAndLineHeightPlaceLines) {
  TextLayoutOptions options;
  options.lineHeight = 40;
  TextLayout layout = layOutText(*font, "top\n\nbottom", options);
  ASSERT_EQ(layout.lineCount, 3);
  // The empty middle line counts too: 3 × 40 = 120, and the outer lines lie two advances, 80,
  // apart.
  EXPECT_FLOAT_EQ(layout.boxSize.height, 120);
  EXPECT_NEAR(bounds(layout, 0).getMinY() - bounds(layout, 2).getMinY(), 80, 4);  // "p" and "b" differ below
}

struct AlignmentCase {
  const char* name;
  TextAlignment alignment;
  VerticalAlignment vertical;
  // Expected ink centre as a fraction of the 200 × 100 box.
  float centreX;
  float centreY;
  // Applies to the horizontal check alone; the vertical one allows half a line height, since ink
  // does not fill its line evenly.
  float tolerance;
};

void PrintTo(const AlignmentCase& c, std::ostream* out) { *out << c.name; }

class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextAlignmentTest, InkSitsWhereTheAlignmentSays) {
  const AlignmentCase& c = GetParam();
  TextLayoutOptions options;
  options.alignment = c.alignment;
  options.verticalAlignment = c.vertical;
  options.boxWidth = 200;
  options.boxHeight = 100;
  TextLayout layout = layOutText(*font, "icing", options);
  Rect ink = bounds(layout);
  float width = ink.size.width, height = ink.size.height;
  // At an edge it is the ink's side, not its centre, that meets the box, so half the ink's size is
  // added or taken off. Ink 40 wide is expected at 20 for left, 100 for centre and 180 for right.
  EXPECT_NEAR(ink.getMidX(), c.centreX * 200 + (c.centreX == 0 ? width / 2 : c.centreX == 1 ? -width / 2 : 0),
              c.tolerance);
  EXPECT_NEAR(ink.getMidY(), c.centreY * 100 + (c.centreY == 0 ? height / 2 : c.centreY == 1 ? -height / 2 : 0),
              font->lineHeight() / 2);
  EXPECT_GE(ink.getMinX(), 0);
  EXPECT_LE(ink.getMaxX(), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlignmentTest,
    ::testing::Values(AlignmentCase{"leftTop", TextAlignment::left, VerticalAlignment::top, 0, 1, 2},
                      AlignmentCase{"centreCentre", TextAlignment::center, VerticalAlignment::center, 0.5f, 0.5f, 2},
                      AlignmentCase{"rightBottom", TextAlignment::right, VerticalAlignment::bottom, 1, 0, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TextLayoutTest, OutlineQuadsComeFirstAndSurroundTheirGlyphs) {
  FontAtlas* outlined = atlases.get(kFont, 16, 2);
  ASSERT_TRUE(outlined);
  // The same path, size and outline give the same atlas back, while another outline width gives a
  // separate one.
  EXPECT_EQ(atlases.get(kFont, 16, 2), outlined);
  EXPECT_NE(outlined, font);
  TextLayout layout = layOutText(*outlined, "Hi");
  // Two letters make four quads, both strokes and then both fills, so quads 0 and 2 belong to "H".
  ASSERT_EQ(layout.quads.size(), 4u);
  EXPECT_TRUE(layout.quads[0].outline && layout.quads[1].outline);
  EXPECT_FALSE(layout.quads[2].outline || layout.quads[3].outline);
  const Rect& stroke = layout.quads[0].rect;
  const Rect& fill = layout.quads[2].rect;
  EXPECT_NEAR(fill.getMinX() - stroke.getMinX(), 2, 1);
  EXPECT_NEAR(stroke.getMaxY() - fill.getMaxY(), 2, 1);
  // The box grows by the outline on every side, so the stroke stays inside.
  EXPECT_GE(stroke.getMinX(), -0.5f);
  EXPECT_GE(bounds(layout).getMinY(), 0);
}

TEST_F(TextLayoutTest, Utf8DecodesMultibyteLettersAndMarksBrokenBytes) {
  EXPECT_EQ(decodeUtf8("g\xC3\xA2teau \xF0\x9F\x8E\x82"), U"g\u00E2teau \U0001F382");
  EXPECT_EQ(decodeUtf8("a\xC3"), U"a\uFFFD");          // cut short
  EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong '/'
  EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  TextLayout layout = layOutText(*font, "cr\xC3\xA8me");
  // Six bytes but five letters, as the accented one takes two bytes.
  EXPECT_EQ(layout.quads.size(), 5u);
}

TEST_F(TextLayoutTest, GlyphsAreRasterisedOnceAndMissingFontsAreRefused) {
  const Glyph* first = font->glyph(U'A');
  ASSERT_TRUE(first);
  // Equal pointers show that the second lookup found the stored glyph.
  EXPECT_EQ(font->glyph(U'A'), first);
  EXPECT_GT(first->width, 0);
  EXPECT_EQ(font->pageCount(), 1);
  EXPECT_EQ(atlases.get("/nonexistent/font.ttf", 16), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(TextLayoutTest, AFullPageOpensAnother) {
  FontAtlas* big = atlases.get(kFont, 200);
  ASSERT_TRUE(big);
  for (char32_t c = U'A'; c <= U'Z'; ++c) ASSERT_TRUE(big->glyph(c));
  EXPECT_GE(big->pageCount(), 2);
  // Letters are added in order, so the first and the last land on different pages once one has
  // filled up.
  EXPECT_NE(big->glyph(U'A')->page, big->glyph(U'Z')->page);
}

TEST_F(TextLayoutTest, RenderedTextPutsInkInsideItsBox) {
  // A tall stem, so the white fill has fully covered pixels at this small size.
  FontAtlas* outlined = atlases.get(kFont, 24, 1);
  ASSERT_TRUE(outlined);
  TextLayoutOptions options;
  options.boxWidth = 20;
  options.alignment = TextAlignment::center;
  TextLayout layout = layOutText(*outlined, "I", options);
  Vec2 origin(6, 1);
  // A box reaching past the target would have its ink cut off there, and the count of outside
  // pixels could miss it.
  ASSERT_LE(origin.y + layout.boxSize.height, kSize);
  draw(layout, origin);
  PixelImage image = renderer->readPixels();
  int inkInside = 0, inkOutside = 0, redInk = 0, whiteInk = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Color4B p = pixelAt(image, x, y);
      if (p.a == 0) continue;
      bool inside = x >= origin.x && x < origin.x + layout.boxSize.width && y >= origin.y &&
                    y < origin.y + layout.boxSize.height;
      (inside ? inkInside : inkOutside)++;
      // Blended pixels between outline and fill, with green from 60 to 200, count as neither
      // colour.
      if (p.r > 200 && p.g < 60) ++redInk;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++whiteInk;
    }
  }
  EXPECT_GT(inkInside, 20);
  EXPECT_EQ(inkOutside, 0);
  // The outline shows around the white fill.
  EXPECT_GT(redInk, 5);
  EXPECT_GT(whiteInk, 5);
}

}  // namespace
}  // namespace whisk::testing
