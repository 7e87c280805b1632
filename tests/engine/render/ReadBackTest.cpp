// Reading a target back a strip at a time gives the rows a whole read gives, in order.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace whisk::testing {
namespace {

using ReadBackTest = RenderTest;

TEST_F(ReadBackTest, StripsHoldTheRowsOfTheWholeReadInOrder) {
  // Bands of colour at different heights and a translucent one, so any row out of place shows.
  drawRect(Rect(0, 0, kSize, 3), kRed);
  drawRect(Rect(4, 3, 9, 11), kGreen);
  drawRect(Rect(0, 20, kSize, 1), kBlue);
  drawRect(Rect(2, 25, 7, 7), {64, 0, 32, 128});
  const PixelImage whole = renderer->readPixels();
  for (int stripRows : {1, 5, kSize, 100, 0}) {
    std::vector<uint8_t> joined;
    std::vector<int> firsts;
    bool read = renderer->readPixelsInStrips(stripRows, [&](int width, int height, int first, int rows, uint8_t* pixels) {
      EXPECT_EQ(width, kSize);
      EXPECT_EQ(height, kSize);
      EXPECT_LE(rows, std::max(stripRows, 1));
      firsts.push_back(first);
      joined.insert(joined.end(), pixels, pixels + size_t(rows) * width * 4);
      return true;
    });
    EXPECT_TRUE(read) << stripRows;
    EXPECT_TRUE(joined == whole.pixels) << stripRows << " rows a strip";
    EXPECT_EQ(firsts.front(), 0) << stripRows;
    EXPECT_EQ(int(firsts.size()), (kSize + std::max(stripRows, 1) - 1) / std::max(stripRows, 1)) << stripRows;
  }
}

TEST_F(ReadBackTest, AReaderThatRefusesStopsTheReading) {
  int strips = 0;
  EXPECT_FALSE(renderer->readPixelsInStrips(8, [&](int, int, int, int, uint8_t*) { return ++strips < 2; }));
  EXPECT_EQ(strips, 2);
}

}  // namespace
}  // namespace whisk::testing
