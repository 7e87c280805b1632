#include "engine/resources/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace whisk {
namespace {

// One source pixel's share of a destination pixel along one axis.
struct Tap {
  int source;
  float weight;
};

// For each destination index, the source indexes it covers and the fraction of each it covers,
// normalised so the weights of one destination index sum to one.
std::vector<std::vector<Tap>> boxTaps(int sourceLength, int destinationLength) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(destinationLength));
  // Shrinking 5 pixels to 2 gives a step of 2.5: destination 0 takes sources 0 and 1 at 0.4 each
  // and source 2 at 0.2, and destination 1 takes the other half of source 2 at 0.2 and sources 3
  // and 4 at 0.4.
  double step = static_cast<double>(sourceLength) / destinationLength;
  for (int d = 0; d < destinationLength; ++d) {
    double begin = d * step;
    // The cap keeps rounding in the product from reaching past the last source pixel.
    double end = std::min<double>(sourceLength, (d + 1) * step);
    for (int s = static_cast<int>(begin); s < sourceLength && s < end; ++s) {
      double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      if (covered > 0) taps[d].push_back({s, static_cast<float>(covered / step)});
    }
  }
  return taps;
}

// Float sums can land slightly outside the byte range, so the value is clamped before the
// narrowing cast.
uint8_t toByte(float value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Image::Image(int width, int height, std::vector<uint8_t> rgba, Alpha alpha)
    : width_(width), height_(height), alpha_(alpha), pixels_(std::move(rgba)) {
  // The signs are tested first because a negative side would turn into a huge size_t. The size is
  // read from pixels_, as rgba has already been moved from.
  bool consistent = width >= 0 && height >= 0 && pixels_.size() == static_cast<size_t>(width) * height * 4;
  WHISK_ASSERT(consistent, "the RGBA buffer must hold width x height pixels");
  // In release builds a wrong buffer gives an empty image rather than reads past its end.
  if (!consistent) *this = Image();
}

void flipRows(uint8_t* pixels, size_t rowBytes, int height) {
  std::vector<uint8_t> row(rowBytes);
  // With an odd height the middle row stays where it is; heights of 0 and 1 swap nothing.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = pixels + size_t(top) * rowBytes;
    uint8_t* b = pixels + size_t(bottom) * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
}

void Image::flipVertical() { flipRows(pixels_.data(), static_cast<size_t>(width_) * 4, height_); }

std::vector<uint8_t> Image::releasePixels() {
  // The buffer must be moved out before the reset below, which would otherwise drop it.
  std::vector<uint8_t> pixels = std::move(pixels_);
  *this = Image();
  return pixels;
}

void premultiplyRGBA(uint8_t* rgba, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount * 4; i += 4) {
    unsigned alpha = rgba[i + 3];
    // (t + 1 + t / 256) / 256 equals the rounded t / 255 for every t up to 255 × 255 + 127, without a
    // division (the loop vectorises).
    for (size_t c = 0; c < 3; ++c) {
      unsigned t = rgba[i + c] * alpha + 127;
      rgba[i + c] = static_cast<uint8_t>((t + 1 + (t >> 8)) >> 8);
    }
  }
}

void Image::premultiplyAlpha() {
  if (alpha_ == Alpha::premultiplied) return;
  premultiplyRGBA(pixels_.data(), pixels_.size() / 4);
  alpha_ = Alpha::premultiplied;
}

Image Image::scaledDown(int maxSide) const {
  WHISK_ASSERT(maxSide > 0, "scaledDown needs a positive side");
  int longer = std::max(width_, height_);
  if (empty() || longer <= maxSide) return *this;
  double scale = static_cast<double>(maxSide) / longer;
  int width = std::max(1, static_cast<int>(std::lround(width_ * scale)));
  int height = std::max(1, static_cast<int>(std::lround(height_ * scale)));
  std::vector<std::vector<Tap>> columns = boxTaps(width_, width);
  std::vector<std::vector<Tap>> rows = boxTaps(height_, height);
  bool weightByAlpha = alpha_ == Alpha::straight;

  // Horizontal pass into a float buffer of premultiplied values, then the vertical pass.
  std::vector<float> wide(static_cast<size_t>(width) * height_ * 4, 0.0f);
  for (int y = 0; y < height_; ++y) {
    const uint8_t* source = pixels_.data() + static_cast<size_t>(y) * width_ * 4;
    float* target = wide.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      float* out = target + x * 4;
      for (const Tap& tap : columns[x]) {
        const uint8_t* in = source + tap.source * 4;
        float colourWeight = weightByAlpha ? tap.weight * in[3] / 255.0f : tap.weight;
        for (int c = 0; c < 3; ++c) out[c] += in[c] * colourWeight;
        out[3] += in[3] * tap.weight;
      }
    }
  }
  std::vector<uint8_t> result(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (const Tap& tap : rows[y]) {
        const float* in = wide.data() + (static_cast<size_t>(tap.source) * width + x) * 4;
        for (int c = 0; c < 4; ++c) sum[c] += in[c] * tap.weight;
      }
      uint8_t* out = result.data() + (static_cast<size_t>(y) * width + x) * 4;
      // Straight colour is the alpha-weighted mean: divide the premultiplied sum by the mean alpha.
      float colourScale = weightByAlpha ? (sum[3] > 0 ? 255.0f / sum[3] : 0.0f) : 1.0f;
      for (int c = 0; c < 3; ++c) out[c] = toByte(sum[c] * colourScale);
      out[3] = toByte(sum[3]);
    }
  }
  return Image(width, height, std::move(result), alpha_);
}

Color4B Image::pixelAt(int x, int y) const {
  bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
  WHISK_ASSERT(inside, "pixelAt outside the image");
  if (!inside) return {0, 0, 0, 0};
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace whisk
