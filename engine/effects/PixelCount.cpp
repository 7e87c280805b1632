#include "engine/effects/PixelCount.h"

#include <algorithm>
#include <cmath>

namespace whisk {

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
    const uint8_t* pixel = data + size_t(y) * rowBytes + size_t(x0) * 4;
    const uint8_t* end = data + size_t(y) * rowBytes + size_t(x1) * 4;
    // Two loops rather than a branch per pixel keep the common case simple for the compiler to vectorise.
    if (skipBlack) {
      for (; pixel < end; pixel += 4) count += (pixel[3] > alphaAbove) & ((pixel[0] | pixel[1] | pixel[2]) != 0);
    } else {
      for (; pixel < end; pixel += 4) count += pixel[3] > alphaAbove;
    }
  }
  return count;
}

}  // namespace whisk
