/*
 * Draws nodes into a kept off-screen target, reads the pixels back and turns successive counts
 * into an eaten fraction.
 */
#include "game/framework/eat/EatCount.h"

#include <cmath>

#include "engine/effects/PixelCount.h"

bool FoodPictureReader::drawAndRead(const std::vector<whisk::Node*>& nodes, const whisk::Size& size) {
  // Rounding up keeps a partial last pixel: a width of 100.5 needs a target of 101.
  int width = int(std::ceil(size.width)), height = int(std::ceil(size.height));
  if (!target_ || target_->getTexture()->pixelsWide() != width || target_->getTexture()->pixelsHigh() != height) {
    target_ = whisk::RenderTexture::create(width, height);
  }
  // Released before the early returns, so that a failed call does not leave the previous picture
  // behind.
  picture_.releasePixels();
  if (!target_) return false;  // RenderTexture has logged why
  target_->beginWithClear(0, 0, 0, 0);
  if (!target_->getRenderer()) return false;
  for (whisk::Node* node : nodes) target_->drawNode(node);
  target_->end();
  return target_->readImage(picture_);
}

std::optional<float> EatCounts::record(unsigned int count) {
  if (initial == 0) {
    initial = count == 0 ? 1 : count;
    return std::nullopt;
  }
  current = count;
  return eatenFraction();
}

float EatCounts::eatenFraction() const {
  if (initial == 0) return 0;
  // A whole of 1000 and a current count of 250 give 0.75.
  return static_cast<float>(1.0 - double(current) / double(initial));
}

size_t countVisibleFoodPixels(const whisk::Image& image) {
  return whisk::countPixelsAboveAlpha(image, 10, {}, /*skipBlack=*/true);
}
