/*
 * Checks text labels by their measured size and by the pixels they leave in a small picture. The
 * fixture sets up a render target, and inkOf reduces a drawn image to pixel counts and bounds that
 * the tests compare with loose limits rather than exact glyph shapes. The last two tests cover
 * failed creation, which must give null and exactly one log line.
 */
#include "engine/scene2d/Label.h"

#include <gtest/gtest.h>

#include "tests/engine/scene2d/SceneDrawingTest.h"

namespace whisk::test {
namespace {

// An absolute path to a system font, so the tests that expect a label need it installed there.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public SceneDrawingTest {
 protected:
  void SetUp() override {
    SceneDrawingTest::SetUp();
    target = RenderTarget::create(Size(96, 64));
    ASSERT_TRUE(target);
  }

  struct Ink {
    int pixels = 0;
    Rect bounds;  // of the inked pixels, in world units
    int reddish = 0;
    int dark = 0;
  };
  // The limits start inside out, so the first inked pixel sets all four. Maxima use the pixel's
  // far edge: a lone pixel at (3, 5) gives a 1 × 1 box. Without ink the bounds keep their default.
  static Ink inkOf(const PixelImage& image) {
    Ink ink;
    float minX = 1e9f, minY = 1e9f, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        Color4B c = pixelAt(image, x, y);
        if (c.a < 128) continue;
        ++ink.pixels;
        minX = std::min(minX, float(x)), maxX = std::max(maxX, float(x + 1));
        minY = std::min(minY, float(y)), maxY = std::max(maxY, float(y + 1));
        // Premultiplied pure red at any coverage: red as strong as alpha, no green or blue.
        if (c.r + 10 >= c.a && c.g < 30 && c.b < 30) ++ink.reddish;
        // Pure red never counts here: it is premultiplied and alpha is at least 128, so its red is
        // far above 60.
        if (c.r < 60 && c.g < 60 && c.b < 60) ++ink.dark;
      }
    }
    if (ink.pixels) ink.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
    return ink;
  }
};

TEST_F(LabelTest, TextWrapsInsideItsBoxAndDrawsInkThere) {
  Label* line = Label::createWithTTF("cake cake cake", kFont, 12);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->getLineCount(), 1);
  EXPECT_GT(line->getContentSize().width, 60);

  Label* boxed = Label::createWithTTF("cake cake cake", kFont, 12, Size(40, 0), TextAlignment::center);
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->getLineCount(), 3);
  EXPECT_FLOAT_EQ(boxed->getContentSize().width, 40);
  // With this anchor the position is the bottom-left corner, which lets the box below start at
  // (10, 4).
  boxed->setAnchorPoint({0, 0});
  boxed->setPosition(10, 4);
  boxed->setTextColor({255, 0, 0, 255});
  Ink ink = inkOf(draw(boxed));
  EXPECT_GT(ink.pixels, 40);
  EXPECT_GT(ink.reddish, ink.pixels / 2);
  Rect box(10, 4, 40, boxed->getContentSize().height);
  EXPECT_GE(ink.bounds.getMinX(), box.getMinX());
  EXPECT_LE(ink.bounds.getMaxX(), box.getMaxX());
  EXPECT_GE(ink.bounds.getMinY(), box.getMinY());
  EXPECT_LE(ink.bounds.getMaxY(), box.getMaxY());
  EXPECT_GT(ink.bounds.size.height, 24);  // three lines of ink, not one
  EXPECT_TRUE(logLines.empty());
}

// Widths are compared with one measured letter, not with fixed numbers. Once dimensions are set,
// the content size is the box itself, whatever the text fills.
TEST_F(LabelTest, ChangingTheTextOrTheBoxLaysItOutAgain) {
  Label* label = Label::createWithTTF("a", kFont, 16);
  float oneLetter = label->getContentSize().width;
  label->setString("a much longer line");
  EXPECT_EQ(label->getString(), "a much longer line");
  EXPECT_GT(label->getContentSize().width, 5 * oneLetter);
  label->setDimensions(50, 60);
  EXPECT_EQ(label->getContentSize(), Size(50, 60));
  EXPECT_GT(label->getLineCount(), 1);
}

TEST_F(LabelTest, AnOutlineIsDrawnUnderTheText) {
  Label* label = Label::createWithTTF("OO", kFont, 24);
  label->setTextColor({255, 0, 0, 255});
  label->setPosition(48, 32);
  Ink plain = inkOf(draw(label));
  Size plainSize = label->getContentSize();
  label->enableOutline({0, 0, 0, 255}, 2);
  EXPECT_EQ(label->getOutlineWidth(), 2);
  // The outline adds its width on both sides: 2 + 2 = 4.
  EXPECT_FLOAT_EQ(label->getContentSize().width, plainSize.width + 4);
  Ink outlined = inkOf(draw(label));
  EXPECT_EQ(plain.dark, 0);
  EXPECT_GT(outlined.dark, 20);
  // The fill still shows on top (drawn under the outline it would be gone); its edges now mix with black.
  EXPECT_GT(outlined.reddish, plain.reddish / 3);
  EXPECT_GT(outlined.pixels, plain.pixels);
}

TEST_F(LabelTest, AMissingFontLogsOneLineAndGivesNoLabel) {
  EXPECT_EQ(Label::createWithTTF("hello", "fonts/none.ttf", 12), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(loggedContaining("fonts/none.ttf"));
}

TEST_F(LabelTest, WithoutASceneRendererALabelCannotLoadItsFont) {
  // The font path is the same one that works elsewhere, so the missing renderer is what makes
  // creation fail.
  SceneRenderer::setCurrent(nullptr);
  EXPECT_EQ(Label::createWithTTF("hello", kFont, 12), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(loggedContaining("scene renderer"));
}

}  // namespace
}  // namespace whisk::test
