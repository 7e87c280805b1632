/*
 * Checks decoding, encoding and pixel editing of images against values computed in the test.
 * Fixture files or hand-built pixels go in, and results are read back through pixelAt, so a
 * failure names a coordinate. A thread through the tests is whether alpha is straight or
 * premultiplied: an image carries that state as a flag, and loading, saving, premultiplying and
 * scaling each have to respect it. Tests that touch files use the fixture with its asset root
 * moved to the resource data; the editing and scaling tests need no files at all.
 */
#include "engine/resources/Image.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/resources/TestSupport.h"

namespace whisk {

// Lets EXPECT_EQ print pixels.
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
  // The casts matter: uint8_t is a character type, so a stream would print the channels as
  // characters rather than numbers.
  return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace testing {
namespace {

// The pixel formulas of tests/data/resources/make_png_fixtures.py.
Color4B fixtureRgba(int x, int y) {
  // On the 4 by 3 fixtures no channel wraps: at x = 3, y = 2 this gives (190, 190, 70, 85). Larger
  // coordinates could leave the range of a byte.
  return {uint8_t(40 + x * 50), uint8_t(30 + y * 80), uint8_t(200 - x * 30 - y * 20), uint8_t(255 - x * 40 - y * 25)};
}
uint8_t fixtureGrey(int x, int y) { return uint8_t(10 + x * 60 + y * 7); }

// No alpha mode is passed, and the pixels count as straight.
Image solid(int width, int height, Color4B colour) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
  return Image(width, height, std::move(pixels));
}

// An image whose pixels are given row by row, top row first.
Image fromRows(const std::vector<std::vector<Color4B>>& rows) {
  // The width is taken from the first row, so there must be at least one row and all rows must be
  // equally long.
  std::vector<uint8_t> pixels;
  for (const auto& row : rows) {
    for (Color4B c : row) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
  }
  return Image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), std::move(pixels));
}

class ImageTest : public FileUtilsTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so that the asset root chosen next is the one that stands.
    FileUtilsTest::SetUp();
    files.setAssetRoot(WHISK_TEST_DATA_DIR "/resources");
  }
};

TEST_F(ImageTest, EveryPngFlavourLoadsAsStraightRgba) {
  struct Case {
    const char* file;
    int width, height;
    // Computes the wanted pixel from its coordinates, so each format states only how it departs
    // from the shared formula.
    std::function<Color4B(int, int)> expected;
  };
  // Whatever the stored format, the result is 8-bit straight RGBA. Formats without alpha come out
  // opaque, while a colour key clears just its matching pixel, here (1,1). Four-bit grey is
  // stretched by 17 so that 15 becomes 255: at (3,2) the value is 11, giving 187. The 16-bit file
  // must reduce to the same bytes as the 8-bit one.
  const Case cases[] = {
      {"png/rgba8.png", 4, 3, fixtureRgba},
      {"png/rgba16.png", 4, 3, fixtureRgba},
      {"png/rgb8.png", 4, 3, [](int x, int y) { Color4B c = fixtureRgba(x, y); c.a = 255; return c; }},
      {"png/rgb8_colour_key.png", 4, 3,
       [](int x, int y) { Color4B c = fixtureRgba(x, y); c.a = (x == 1 && y == 1) ? 0 : 255; return c; }},
      {"png/grey8.png", 4, 3, [](int x, int y) { uint8_t v = fixtureGrey(x, y); return Color4B{v, v, v, 255}; }},
      {"png/grey4.png", 4, 3, [](int x, int y) { uint8_t v = uint8_t((x + y * 4) % 16 * 17); return Color4B{v, v, v, 255}; }},
      {"png/grey_alpha8.png", 4, 3,
       [](int x, int y) { uint8_t v = fixtureGrey(x, y); return Color4B{v, v, v, fixtureRgba(x, y).a}; }},
      {"png/palette2.png", 4, 3,
       [](int x, int y) {
         // The third entry is fully clear yet keeps its blue, since straight pixels hold their
         // colour even at alpha 0. Pixel (3,2) has index 5 % 4 = 1, the half-clear green.
         const Color4B palette[] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {250, 200, 10, 64}};
         return palette[(x + y) % 4];
       }},
      {"png/interlaced9.png", 9, 9,
       [](int x, int y) { return Color4B{uint8_t(x * 25), uint8_t(y * 25), uint8_t(x * y * 3 % 256), uint8_t(255 - x * 10)}; }},
  };
  for (const Case& c : cases) {
    Image image;
    ASSERT_TRUE(image.loadFromFile(c.file)) << c.file;
    ASSERT_EQ(image.getWidth(), c.width) << c.file;
    ASSERT_EQ(image.getHeight(), c.height) << c.file;
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(image.pixelAt(x, y), c.expected(x, y)) << c.file << " at " << x << "," << y;
    }
  }
}

TEST_F(ImageTest, BrokenInputGivesAnEmptyImageAndOneLogLine) {
  std::vector<uint8_t> good = files.getDataFromFile("png/rgba8.png");
  ASSERT_FALSE(good.empty());
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> badChecksum = good;
  badChecksum[good.size() - 20] ^= 0x5a;  // inside the image data, so its CRC no longer matches
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '!'};
  std::vector<uint8_t> huge = files.getDataFromFile("png/huge_header.png");

  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"truncated", truncated}, {"bad checksum", badChecksum}, {"not a PNG", text}, {"empty", {}}, {"huge", huge},
  };
  for (const auto& [name, bytes] : cases) {
    // Starts with a real picture, so the checks below prove that a failed load empties the image
    // instead of leaving the old pixels.
    Image image = solid(2, 2, {1, 2, 3, 4});
    // A new recorder for each case keeps the count at one line per failure.
    LogRecorder log;
    EXPECT_FALSE(image.loadFromMemory(bytes.data(), bytes.size(), name)) << name;
    EXPECT_TRUE(image.empty()) << name;
    EXPECT_EQ(image.getWidth(), 0) << name;
    ASSERT_EQ(log.lines().size(), 1u) << name;
    EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
  }

  putFile(writable() + "empty.png", "");
  // One file does not exist and the other exists with no bytes. Each must give a single line
  // naming the file, even though both reading and decoding could have something to report.
  for (std::string file : {std::string("png/none.png"), writable() + "empty.png"}) {
    LogRecorder log;
    Image image;
    EXPECT_FALSE(image.loadFromFile(file));
    ASSERT_EQ(log.lines().size(), 1u) << file;
    EXPECT_NE(log.lines()[0].find(file), std::string::npos) << log.lines()[0];
  }
}

TEST_F(ImageTest, EncodedPicturesDecodeToTheSamePixels) {
  Image original;
  ASSERT_TRUE(original.loadFromFile("png/interlaced9.png"));
  for (bool withAlpha : {true, false}) {
    std::vector<uint8_t> encoded = original.encodePNG(withAlpha);
    // 33 bytes are the 8-byte PNG signature plus the 25-byte IHDR chunk, so the index used next is
    // within the data.
    ASSERT_GT(encoded.size(), 33u);
    // Byte 25 follows the signature (8), chunk length and type (8), width and height (8) and bit
    // depth (1). Type 6 is RGB with alpha and type 2 is RGB alone.
    EXPECT_EQ(encoded[25], withAlpha ? 6 : 2) << "colour type in the header";
    Image decoded;
    ASSERT_TRUE(decoded.loadFromMemory(encoded.data(), encoded.size()));
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) {
        Color4B expected = original.pixelAt(x, y);
        // Dropping alpha leaves the colours as they were and makes the pixel opaque; nothing is
        // blended.
        if (!withAlpha) expected.a = 255;
        EXPECT_EQ(decoded.pixelAt(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST_F(ImageTest, APictureMarkedPremultipliedLoadsAsItIsStored) {
  // One half-clear, one opaque and one fully clear pixel, the three cases premultiplying treats
  // differently.
  Image straight = fromRows({{{200, 100, 50, 128}, {10, 20, 30, 255}, {90, 90, 90, 0}}});
  // Works on a copy because the straight picture is needed again at the end, for the refusal.
  Image premultiplied = straight;
  premultiplied.premultiplyAlpha();
  std::vector<uint8_t> marked = premultiplied.encodeMarkedPremultipliedPNG();
  ASSERT_FALSE(marked.empty());
  Image loaded;
  ASSERT_TRUE(loaded.loadFromMemory(marked.data(), marked.size()));
  EXPECT_TRUE(loaded.hasPremultipliedAlpha());
  // Equality is exact: going through straight alpha and back could shift a value by rounding.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(loaded.pixelAt(x, 0), premultiplied.pixelAt(x, 0)) << x;
  // Premultiplying again changes nothing: the loader's premultiply is skipped for it.
  loaded.premultiplyAlpha();
  EXPECT_EQ(loaded.pixelAt(0, 0), premultiplied.pixelAt(0, 0));
  // An ordinary file (no mark) still loads straight.
  std::vector<uint8_t> plain = premultiplied.encodePNG(true);
  // The same image still carries the premultiplied flag from the load before, so loading has to
  // set the flag anew.
  ASSERT_TRUE(loaded.loadFromMemory(plain.data(), plain.size()));
  EXPECT_FALSE(loaded.hasPremultipliedAlpha());
  // Only premultiplied pixels may carry the mark.
  LogRecorder log;
  EXPECT_TRUE(straight.encodeMarkedPremultipliedPNG().empty());
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ImageTest, SavingGoesIntoTheWritableDirectoryAndUndoesPremultiplication) {
  std::vector<std::string> written;
  files.setWriteObserver([&](const std::string& path) { written.push_back(path); });
  Image face = fromRows({{{200, 100, 50, 128}, {10, 20, 30, 255}}});
  face.premultiplyAlpha();
  ASSERT_TRUE(face.saveToPNG("myHead0.png", true));
  // A relative name lands in the writable directory, and the save passes through the observed
  // write path exactly once.
  EXPECT_EQ(written, std::vector<std::string>{writable() + "myHead0.png"});

  Image loaded;
  ASSERT_TRUE(loaded.loadFromFile(writable() + "myHead0.png"));
  Color4B halfClear = loaded.pixelAt(0, 0);
  // Premultiplying loses precision, so one step of difference is allowed: 200 at alpha 128 is
  // stored as 100, and 100 * 255 / 128 is about 199. The opaque pixel below loses nothing and must
  // match exactly.
  EXPECT_NEAR(halfClear.r, 200, 1);
  EXPECT_NEAR(halfClear.g, 100, 1);
  EXPECT_NEAR(halfClear.b, 50, 1);
  EXPECT_EQ(halfClear.a, 128);
  EXPECT_EQ(loaded.pixelAt(1, 0), (Color4B{10, 20, 30, 255}));
}

TEST(ImageEditing, FlipVerticalSwapsRows) {
  // Height 1 has nothing to swap, and 3 has a middle row that must stay put. The two columns use
  // different channels, so a mix-up within a row would show too.
  for (int height : {1, 2, 3, 4}) {
    std::vector<std::vector<Color4B>> rows;
    for (int y = 0; y < height; ++y) rows.push_back({{uint8_t(y), 0, 0, 255}, {0, uint8_t(y), 0, 255}});
    Image image = fromRows(rows);
    image.flipVertical();
    for (int y = 0; y < height; ++y) {
      EXPECT_EQ(image.pixelAt(0, y), rows[height - 1 - y][0]) << "height " << height;
      EXPECT_EQ(image.pixelAt(1, y), rows[height - 1 - y][1]) << "height " << height;
    }
  }
}

TEST(ImageEditing, PremultiplyingHappensOnce) {
  Image image = fromRows({{{255, 128, 10, 128}, {200, 200, 200, 0}, {90, 80, 70, 255}}});
  image.premultiplyAlpha();
  // The flag makes the second call do nothing. Without it the first red value would go from 128
  // down to 64.
  image.premultiplyAlpha();
  EXPECT_TRUE(image.hasPremultipliedAlpha());
  // Rounded to nearest: 255 * 128 / 255 = 128, 128 * 128 / 255 = 64.25 and 10 * 128 / 255 = 5.02.
  EXPECT_EQ(image.pixelAt(0, 0), (Color4B{128, 64, 5, 128}));
  EXPECT_EQ(image.pixelAt(1, 0), (Color4B{0, 0, 0, 0}));
  EXPECT_EQ(image.pixelAt(2, 0), (Color4B{90, 80, 70, 255}));
}

// Every colour value under every alpha rounds as the division by 255 would (the loop does without one).
TEST(ImageEditing, PremultiplyingRoundsEveryColourAndAlphaLikeTheDivision) {
  std::vector<uint8_t> pixels(256 * 256 * 4);
  for (int colour = 0; colour < 256; ++colour) {
    for (int alpha = 0; alpha < 256; ++alpha) {
      // Colour picks the block of 256 pixels and alpha the place inside it, so all 65,536 pairs
      // occur once.
      uint8_t* p = &pixels[size_t(colour * 256 + alpha) * 4];
      p[0] = p[1] = p[2] = uint8_t(colour);
      p[3] = uint8_t(alpha);
    }
  }
  whisk::premultiplyRGBA(pixels.data(), 256 * 256);
  // Mismatches are counted and checked once at the end, so a broken formula gives one failure
  // instead of thousands.
  int wrong = 0;
  for (int colour = 0; colour < 256; ++colour) {
    for (int alpha = 0; alpha < 256; ++alpha) {
      const uint8_t* p = &pixels[size_t(colour * 256 + alpha) * 4];
      // Adding 127 before dividing rounds to nearest. There are no ties to settle, because 255 is
      // odd.
      auto expected = uint8_t((colour * alpha + 127) / 255);
      if (p[0] != expected || p[1] != expected || p[2] != expected || p[3] != alpha) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ImageScaling, LongerSideBecomesTheLimitAndTheAspectStays) {
  struct Case {
    int width, height, maxSide, expectedWidth, expectedHeight;
  };
  // The shorter side is rounded: 3 by 2 to 2 gives 1.33, so 1, and 1001 by 3 to 1000 gives 2.997,
  // so 3, where cutting off would give 2. A picture already within the limit, such as 64 by 64 for
  // 128, keeps its size.
  const Case cases[] = {
      {1000, 10, 100, 100, 1}, {10, 1000, 100, 1, 100}, {300, 200, 150, 150, 100},
      {2048, 1536, 1024, 1024, 768}, {64, 64, 128, 64, 64}, {3, 2, 2, 2, 1}, {1001, 3, 1000, 1000, 3},
  };
  for (const Case& c : cases) {
    Image scaled = solid(c.width, c.height, {10, 20, 30, 255}).scaledDown(c.maxSide);
    EXPECT_EQ(scaled.getWidth(), c.expectedWidth) << c.width << "x" << c.height << " to " << c.maxSide;
    EXPECT_EQ(scaled.getHeight(), c.expectedHeight) << c.width << "x" << c.height << " to " << c.maxSide;
    // The last pixel is where a sampling range that runs past the edge would show, as a changed
    // colour in an otherwise uniform picture.
    EXPECT_EQ(scaled.pixelAt(scaled.getWidth() - 1, scaled.getHeight() - 1), (Color4B{10, 20, 30, 255}));
  }
}

TEST(ImageScaling, EachPixelIsTheAreaAverageOfWhatItCovers) {
  const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
  Image quadrants = fromRows({{red, red, green, green}, {red, red, green, green}, {blue, blue, white, white}, {blue, blue, white, white}});
  // Each output pixel covers exactly one 2 by 2 block of a single colour, so any blending means
  // the areas are misplaced.
  Image half = quadrants.scaledDown(2);
  EXPECT_EQ(half.pixelAt(0, 0), red);
  EXPECT_EQ(half.pixelAt(1, 0), green);
  EXPECT_EQ(half.pixelAt(0, 1), blue);
  EXPECT_EQ(half.pixelAt(1, 1), white);

  // Three pixels into two: each output takes one whole pixel and half of the middle one.
  Image three = fromRows({{{0, 0, 0, 255}, {90, 90, 90, 255}, {240, 240, 240, 255}}});
  Image two = three.scaledDown(2);
  ASSERT_EQ(two.getWidth(), 2);
  EXPECT_EQ(two.pixelAt(0, 0), (Color4B{30, 30, 30, 255}));     // (0 + 0.5 * 90) / 1.5
  EXPECT_EQ(two.pixelAt(1, 0), (Color4B{190, 190, 190, 255}));  // (0.5 * 90 + 240) / 1.5
}

TEST(ImageScaling, ClearPixelsDoNotTintTheirNeighbours) {
  Image edge = fromRows({{{255, 0, 0, 0}, {0, 0, 255, 255}}});
  // Colour is weighted by alpha, so the clear red adds nothing and blue stays 255. A plain average
  // would give purple. Alpha itself is averaged: (0 + 255) / 2 = 127.5, rounded to 128.
  EXPECT_EQ(edge.scaledDown(1).pixelAt(0, 0), (Color4B{0, 0, 255, 128}));

  // Premultiplied pixels are averaged as they are.
  edge.premultiplyAlpha();
  Image scaled = edge.scaledDown(1);
  EXPECT_TRUE(scaled.hasPremultipliedAlpha());
  // Premultiplying has already turned the clear red into zeros, so no weighting is needed: blue is
  // 255 / 2, rounded to 128. Weighting by alpha again would give the wrong blue.
  EXPECT_EQ(scaled.pixelAt(0, 0), (Color4B{0, 0, 128, 128}));
}

}  // namespace
}  // namespace testing
}  // namespace whisk
