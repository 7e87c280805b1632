/*
 * Tests drawing nodes into an off-screen picture, reading it back, saving it as PNG and counting
 * its pixels. Most tests start from the same picture, red below and clear above, because its two
 * halves reveal a flipped result. Drawing goes between beginWithClear and end, and the result can
 * be read right after end without running a frame. Image rows start at the top while scene
 * coordinates start at the bottom, so a helper flips y. The counting tests need no render texture
 * except the last, which joins the two parts.
 */
#include <gtest/gtest.h>

#include "engine/effects/PixelCount.h"
#include "engine/effects/RenderTexture.h"
#include "engine/scene2d/Sprite.h"
#include "tests/engine/effects/EffectsTestSupport.h"

namespace whisk::effects_test {
namespace {

using RenderTextureTest = EffectsTest;

// The colour at (x, y) counted from the picture's bottom-left corner.
Color4B imagePixel(const Image& image, int x, int y) { return image.pixelAt(x, image.getHeight() - 1 - y); }

// A 32 × 32 render texture holding red over its bottom half.
RenderTexture* bottomHalfRed() {
  // Passes a failed creation on as null, so callers assert the result before they use it.
  RenderTexture* texture = RenderTexture::create(32, 32);
  if (!texture) return nullptr;
  texture->beginWithClear(0, 0, 0, 0);
  texture->drawNode(ColorRectNode::create(Rect(0, 0, 32, 16), kRed));
  texture->end();
  return texture;
}

// In a picture 32 high, y 4 from the bottom is row 27 and y 28 is row 3. Checking both through the
// helper and row 0 directly pins down the orientation of the stored rows.
TEST_F(RenderTextureTest, DrawsAtOnceAndReadsBackUpright) {
  RenderTexture* texture = bottomHalfRed();  // outside any frame: the result is there after end()
  ASSERT_TRUE(texture);
  Image image = texture->newImage();
  ASSERT_EQ(image.getWidth(), 32);
  ASSERT_EQ(image.getHeight(), 32);
  EXPECT_TRUE(image.hasPremultipliedAlpha());
  EXPECT_TRUE(colorNear(imagePixel(image, 5, 4), kRed));
  EXPECT_TRUE(colorNear(imagePixel(image, 5, 28), kClear));
  EXPECT_TRUE(colorNear(image.pixelAt(5, 0), kClear));  // row 0 is the top
}

// Reading a picture of the same size into an Image that already holds one must not allocate again,
// which the unchanged data pointer shows. The swapped halves then prove that the old storage
// received new pixels.
TEST_F(RenderTextureTest, ReadingAgainIntoOnePictureReusesItsStorageAndSeesTheNewDrawing) {
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  Image picture;
  ASSERT_TRUE(texture->readImage(picture));
  const uint8_t* storage = picture.getData();
  texture->beginWithClear(0, 0, 0, 0);
  texture->drawNode(ColorRectNode::create(Rect(0, 16, 32, 16), kRed));  // now the top half
  texture->end();
  ASSERT_TRUE(texture->readImage(picture));
  EXPECT_EQ(picture.getData(), storage);
  EXPECT_TRUE(colorNear(imagePixel(picture, 5, 4), kClear));
  EXPECT_TRUE(colorNear(imagePixel(picture, 5, 28), kRed));
  EXPECT_TRUE(colorNear(picture.pixelAt(5, 0), kRed));  // still upright: row 0 is the top
}

TEST_F(RenderTextureTest, DrawnNodesStandAtTheOriginWithoutTheirParentsTransforms) {
  RenderTexture* texture = RenderTexture::create(32, 32);
  ASSERT_TRUE(texture);
  Node* parent = Node::create();
  // With the parent's offset and scale applied, the square's corner would land at (160, 112), far
  // outside the 32 × 32 picture.
  parent->setPosition(100, 100);
  parent->setScale(3);
  Node* square = ColorRectNode::create(Rect(20, 4, 8, 8), kBlue);
  parent->addChild(square);
  texture->beginWithClear(0, 0, 0, 0);
  texture->drawNode(square);
  texture->end();
  Image image = texture->newImage();
  // The square covers x 20 to 28 and y 4 to 12 by its own rectangle. The point (8, 8) lies where a
  // picture mirrored left to right would show it.
  EXPECT_TRUE(colorNear(imagePixel(image, 24, 8), kBlue));
  EXPECT_TRUE(colorNear(imagePixel(image, 8, 8), kClear));
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUprightCentredOnTheNode) {
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->getSprite()->getTexture(), texture->getTexture());
  // The sprite is centred on the node, so placing the node at (16, 16) makes the 32 × 32 picture
  // fill the output exactly and lets both share coordinates.
  texture->setPosition(16, 16);
  PixelImage shown = drawAlone(texture, 32, 32);
  EXPECT_TRUE(colorNear(pixelAt(shown, 16, 4), kRed));
  EXPECT_TRUE(colorNear(pixelAt(shown, 16, 28), kClear));
}

TEST_F(RenderTextureTest, ClearFillsTheWholePicture) {
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  // Called outside beginWithClear and end, so clear has to work on its own. Opposite corners are
  // checked because the lower one was red and the upper one clear.
  texture->clear(0, 0, 1, 1);
  Image image = texture->newImage();
  EXPECT_TRUE(colorNear(imagePixel(image, 0, 0), kBlue));
  EXPECT_TRUE(colorNear(imagePixel(image, 31, 31), kBlue));
}

// The callback and the observer must each be told once, with the full path, although the caller
// passes just a file name. Both lists are checked straight after saveToFile, so the notifications
// have to arrive before it returns.
TEST_F(RenderTextureTest, SavesAPngThatTheWriteObserverSeesAndTheCallBackNames) {
  std::vector<std::string> written;
  FileUtils::getInstance().setWriteObserver([&](const std::string& path) { written.push_back(path); });
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  std::vector<std::string> called;
  ASSERT_TRUE(texture->saveToFile("cupcake.png", true,
                                  [&](RenderTexture* from, const std::string& path) {
                                    EXPECT_EQ(from, texture);
                                    called.push_back(path);
                                  }));
  std::string expected = FileUtils::getInstance().getWritablePath() + "cupcake.png";
  EXPECT_EQ(called, std::vector<std::string>{expected});
  EXPECT_EQ(written, std::vector<std::string>{expected});
  Image saved;
  ASSERT_TRUE(saved.loadFromFile(expected));
  EXPECT_TRUE(colorNear(imagePixel(saved, 3, 3), kRed));
  // The clear upper half must survive the trip through the file as alpha 0.
  EXPECT_EQ(imagePixel(saved, 3, 30).a, 0);
}

// Reads the same spot in the upper half that is transparent when alpha is kept; here it must come
// back with alpha 255, while the red half keeps its colour.
TEST_F(RenderTextureTest, WithoutAlphaTheSavedPictureIsOpaque) {
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  ASSERT_TRUE(texture->saveToFile("flat.png", false));
  Image saved;
  ASSERT_TRUE(saved.loadFromFile(FileUtils::getInstance().getWritablePath() + "flat.png"));
  EXPECT_EQ(imagePixel(saved, 3, 30).a, 255);
  EXPECT_TRUE(colorNear(imagePixel(saved, 3, 3), kRed));
}

// The file is read back and encoded in strips; its bytes are those of the whole picture's encoding, over
// more than one strip and with translucent pixels made straight.
TEST_F(RenderTextureTest, TheSavedFileIsTheWholePicturesEncoding) {
  RenderTexture* texture = RenderTexture::create(70, 150);  // three strips of rows
  ASSERT_TRUE(texture);
  texture->beginWithClear(0, 0, 0, 0);
  // The translucent rectangle spans y 10 to 130 and the blue one overlaps it up to the top right
  // corner, so the strips hold a mix of clear, translucent and opaque pixels.
  texture->drawNode(ColorRectNode::create(Rect(5, 10, 50, 120), {100, 20, 60, 128}));
  texture->drawNode(ColorRectNode::create(Rect(30, 70, 40, 80), kBlue));
  texture->end();
  for (bool withAlpha : {true, false}) {
    ASSERT_TRUE(texture->saveToFile("strips.png", withAlpha));
    // Compares the bytes of the file, not decoded pixels, so a difference in compression or chunk
    // layout between the two ways of encoding fails as well.
    EXPECT_EQ(FileUtils::getInstance().getDataFromFile(FileUtils::getInstance().getWritablePath() + "strips.png"),
              texture->newImage().encodePNG(withAlpha))
        << "with alpha " << withAlpha;
  }
}

TEST_F(RenderTextureTest, ARewrittenFileIsReloadedThroughTheCacheOnceItsKeyIsRemoved) {
  std::string path = FileUtils::getInstance().getWritablePath() + "rainbow_cupcake.png";
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  ASSERT_TRUE(texture->saveToFile("rainbow_cupcake.png"));
  TextureCache& cache = TextureCache::getInstance();
  // Holding the old texture keeps its address in use after the cache lets go of it. Otherwise a
  // new texture could be given the same address and the comparison below would mean nothing.
  RefPtr<Texture2D> old = cache.addImage(path);
  ASSERT_TRUE(old);

  texture->clear(0, 1, 0, 1);
  ASSERT_TRUE(texture->saveToFile("rainbow_cupcake.png"));
  EXPECT_EQ(cache.addImage(path), old.get());  // the cache does not look at the disk again by itself
  cache.removeTextureForKey(path);
  Texture2D* fresh = cache.addImage(path);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, old.get());
  Sprite* sprite = Sprite::createWithTexture(fresh);
  sprite->setPosition(16, 16);
  PixelImage shown = drawAlone(sprite, 32, 32);
  // Green in both halves shows that the new file was loaded, since the first one was red below and
  // clear above.
  EXPECT_TRUE(colorNear(pixelAt(shown, 16, 28), kGreen));
  EXPECT_TRUE(colorNear(pixelAt(shown, 16, 4), kGreen));
}

// The refusal must come before anything is written: false, one log line and no file left behind.
TEST_F(RenderTextureTest, OnlyPngIsWritten) {
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  logLines.clear();
  EXPECT_FALSE(texture->saveToFile("photo.jpg"));
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_FALSE(FileUtils::getInstance().isFileExist(FileUtils::getInstance().getWritablePath() + "photo.jpg"));
}

TEST_F(RenderTextureTest, WithoutASceneRendererNothingIsDrawnAndItSaysSo) {
  RenderTexture* texture = RenderTexture::create(8, 8);
  ASSERT_TRUE(texture);
  // The renderer is taken away after the texture was created, so it is the drawing calls that have
  // to cope without one. The calls after beginWithClear are still made, as a caller might do, and
  // must do nothing.
  SceneRenderer::setCurrent(nullptr);
  logLines.clear();
  texture->beginWithClear(1, 1, 1, 1);
  EXPECT_EQ(texture->getRenderer(), nullptr);
  texture->drawNode(ColorRectNode::create(Rect(0, 0, 8, 8), kRed));
  texture->end();
  EXPECT_TRUE(texture->newImage().empty());
  EXPECT_FALSE(texture->saveToFile("nothing.png"));
  EXPECT_FALSE(logLines.empty());
}

TEST_F(RenderTextureTest, AnEmptySizeIsRefused) {
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
}

// --- pixel counting --------------------------------------------------------------------------------

struct CountCase {
  const char* name;
  uint8_t alphaAbove;
  Rect region;
  bool skipBlack;
  size_t expected;
  bool wide = false;  // the 40 × 3 picture instead of the 4 × 2 one
};

class PixelCountTest : public ::testing::TestWithParam<CountCase> {};

// A 4 × 2 picture, top row: opaque red, alpha 10 red, alpha 11 red, opaque black;
// bottom row: transparent, opaque green, alpha 200 blue, opaque black.
Image countingPicture() {
  // Alpha 10 and 11 stand on either side of the limit of 10 used below, and alpha 200 sits exactly
  // on the limit of 200.
  const uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 10, 255, 0, 0, 11, 0, 0, 0, 255,
                          0,   0, 0, 0,   0, 255, 0, 255, 0, 0, 255, 200, 0, 0, 0, 255};
  return Image(4, 2, std::vector<uint8_t>(std::begin(rgba), std::end(rgba)));
}

// Rows of 40 that repeat the eight pixels above (pixel x is kind x % 8), wide enough that the counting
// loop's vector body and its scalar tail both run, also from an odd start column.
Image widePicture() {
  Image small = countingPicture();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 3; ++y) {
    // The small picture's eight pixels lie one after another, four bytes each, so column 13 is
    // kind 5 and copies bytes 20 to 23, the opaque green.
    for (int x = 0; x < 40; ++x) rgba.insert(rgba.end(), small.getData() + x % 8 * 4, small.getData() + x % 8 * 4 + 4);
  }
  return Image(40, 3, std::move(rgba));
}

TEST_P(PixelCountTest, CountsPixelsAboveTheAlpha) {
  const CountCase& c = GetParam();
  Image picture = c.wide ? widePicture() : countingPicture();
  EXPECT_EQ(countPixelsAboveAlpha(picture, c.alphaAbove, c.region, c.skipBlack), c.expected);
}

// In the small picture 7 of 8 pixels have some alpha. Above 10 drops the alpha 10 red and leaves
// 6, skipping the two blacks leaves 4, and above 200 excludes the blue at exactly 200. In
// wideOddRegion a row gives 2 in columns 3 to 7, 12 in columns 8 to 31 and 2 in columns 32 to 35,
// so 16 × 3 rows = 48.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelCountTest,
    ::testing::Values(CountCase{"anyAlpha", 0, {}, false, 7}, CountCase{"aboveTen", 10, {}, false, 6},
                      CountCase{"eatingCheck", 10, {}, true, 4}, CountCase{"aboveTwoHundred", 200, {}, false, 4},
                      CountCase{"topRow", 10, Rect(0, 0, 4, 1), false, 3},
                      CountCase{"rightColumnNoBlack", 0, Rect(3, 0, 1, 2), true, 0},
                      CountCase{"clippedRegion", 0, Rect(2, 1, 10, 10), false, 2},
                      CountCase{"outside", 0, Rect(8, 8, 2, 2), false, 0},
                      // 6 qualifying kinds in every 8 columns (120 pixels), 4 with black skipped.
                      CountCase{"wideAboveTen", 10, {}, false, 90, true},
                      CountCase{"wideEatingCheck", 10, {}, true, 60, true},
                      // Columns 3 to 35: kinds 5 and 6, four full cycles, then columns 32 and 34.
                      CountCase{"wideOddRegion", 10, Rect(3, 0, 33, 3), true, 48, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Runs the count on a picture read back from the renderer: the clear half falls below the alpha
// limit and red is not skipped as black, which leaves 32 × 16 = 512.
TEST_F(RenderTextureTest, CountingADrawingFindsItsArea) {
  RenderTexture* texture = bottomHalfRed();
  ASSERT_TRUE(texture);
  EXPECT_EQ(countPixelsAboveAlpha(texture->newImage(), 10, {}, true), 32u * 16u);
}

}  // namespace
}  // namespace whisk::effects_test
