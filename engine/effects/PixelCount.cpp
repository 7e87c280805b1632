#include "engine/effects/PixelCount.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace whisk {
namespace {

// One row of RGBA8888. Each pixel is loaded as one little-endian word (red in the low byte, alpha in the
// high one) and the tests are branch-free, so the compiler turns the loop into wide vector compares: a
// full-screen picture is counted every couple of seconds while a child eats.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

template <bool skipBlack>
uint32_t countRow(const uint8_t* row, int pixels, uint8_t alphaAbove) {
  uint32_t count = 0;
  for (int i = 0; i < pixels; ++i) {
    uint32_t word;
    std::memcpy(&word, row + size_t(i) * 4, 4);
    uint32_t visible = (word >> 24) > alphaAbove;
    if constexpr (skipBlack) visible &= (word & 0x00ffffffu) != 0;
    count += visible;
  }
  return count;
}

}  // namespace

size_t countPixelsAboveAlpha(const Image& image, uint8_t alphaAbove, const Rect& region, bool skipBlack) {
  int x0 = 0, y0 = 0, x1 = image.getWidth(), y1 = image.getHeight();
  if (region.size.width > 0 && region.size.height > 0) {
    x0 = std::max(x0, int(std::floor(region.getMinX())));
    y0 = std::max(y0, int(std::floor(region.getMinY())));
    x1 = std::min(x1, int(std::ceil(region.getMaxX())));
    y1 = std::min(y1, int(std::ceil(region.getMaxY())));
  }
  if (x1 <= x0 || y1 <= y0) return 0;
  size_t count = 0;
  const uint8_t* data = image.getData();
  size_t rowBytes = size_t(image.getWidth()) * 4;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* row = data + size_t(y) * rowBytes + size_t(x0) * 4;
    count += skipBlack ? countRow<true>(row, x1 - x0, alphaAbove) : countRow<false>(row, x1 - x0, alphaAbove);
  }
  return count;
}

}  // namespace whisk
