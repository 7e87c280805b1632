// JPEG loading: the drawn test face as JPEG matches its PNG, a copy stored turned with EXIF orientation 6
// comes out upright, every orientation maps the corners where a phone's gallery shows them, and a file cut
// short or an orientation block that lies about its size is handled without a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageJpeg.h"

namespace whisk {
namespace {

const std::string kPhotos = WHISK_TEST_DATA_DIR "/../e2e/photos/";

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool close(Color4B a, Color4B b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         a.a == b.a;
}

TEST(ImageJpegTest, TheJpegFaceMatchesThePngAndTheTurnedOneComesOutUpright) {
  Image png, jpeg, turned;
  ASSERT_TRUE(png.loadFromFile(kPhotos + "face.png"));
  ASSERT_TRUE(jpeg.loadFromFile(kPhotos + "face.jpg"));
  ASSERT_TRUE(turned.loadFromFile(kPhotos + "face-turned.jpg"));
  for (const Image* image : {&jpeg, &turned}) {
    EXPECT_EQ(image->getWidth(), 480);
    EXPECT_EQ(image->getHeight(), 640);
  }
  // The darker left half of the wall, the sun top left, the face's skin, the shirt at the bottom.
  for (auto [x, y] : {std::pair{20, 320}, {460, 320}, {60, 60}, {240, 330}, {240, 600}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_TRUE(close(jpeg.pixelAt(x, y), png.pixelAt(x, y)));
    EXPECT_TRUE(close(turned.pixelAt(x, y), png.pixelAt(x, y)));
  }
  EXPECT_EQ(jpegExifOrientation(readAll(kPhotos + "face-turned.jpg").data(), readAll(kPhotos + "face-turned.jpg").size()), 6);
  EXPECT_EQ(jpegExifOrientation(readAll(kPhotos + "face.jpg").data(), readAll(kPhotos + "face.jpg").size()), 1);
}

TEST(ImageJpegTest, EachOrientationPutsTheStoredCornersWhereTheyShow) {
  // Stored 3 wide, 2 high: pixel values 0..5, row by row.
  struct Case {
    int orientation;
    int width, height;
    std::vector<uint8_t> upright;  // the stored pixel each upright pixel shows, row by row
  };
  for (const Case& c : {Case{1, 3, 2, {0, 1, 2, 3, 4, 5}}, Case{2, 3, 2, {2, 1, 0, 5, 4, 3}},
                        Case{3, 3, 2, {5, 4, 3, 2, 1, 0}}, Case{4, 3, 2, {3, 4, 5, 0, 1, 2}},
                        Case{5, 2, 3, {0, 3, 1, 4, 2, 5}}, Case{6, 2, 3, {3, 0, 4, 1, 5, 2}},
                        Case{7, 2, 3, {5, 2, 4, 1, 3, 0}}, Case{8, 2, 3, {2, 5, 1, 4, 0, 3}}}) {
    SCOPED_TRACE(c.orientation);
    int width = 3, height = 2;
    std::vector<uint8_t> rgba;
    for (uint8_t i = 0; i < 6; ++i) rgba.insert(rgba.end(), {i, 0, 0, 255});
    applyExifOrientation(c.orientation, width, height, rgba);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    std::vector<uint8_t> shown;
    for (size_t i = 0; i < rgba.size(); i += 4) shown.push_back(rgba[i]);
    EXPECT_EQ(shown, c.upright);
  }
}

TEST(ImageJpegTest, ACutShortFileIsRefusedAndABrokenExifBlockIsIgnored) {
  Image image;
  EXPECT_FALSE(image.loadFromFile(kPhotos + "unreadable.jpg"));
  EXPECT_TRUE(image.empty());
  std::vector<uint8_t> data = readAll(kPhotos + "face.jpg");
  std::vector<uint8_t> half(data.begin(), data.begin() + data.size() / 2);
  EXPECT_FALSE(image.loadFromMemory(half.data(), half.size(), "half.jpg")) << "cut short after the header";
  // An Exif segment whose IFD offset points past its end: orientation 1, the picture still loads.
  std::vector<uint8_t> bad{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 0xF0, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(jpegExifOrientation(bad.data(), bad.size()), 1);
  std::vector<uint8_t> withBad(data.begin(), data.begin() + 2);
  withBad.insert(withBad.end(), bad.begin() + 2, bad.end());
  withBad.insert(withBad.end(), data.begin() + 2, data.end());
  EXPECT_TRUE(image.loadFromMemory(withBad.data(), withBad.size(), "bad-exif.jpg"));
  EXPECT_EQ(image.getWidth(), 480);
}

}  // namespace
}  // namespace whisk
