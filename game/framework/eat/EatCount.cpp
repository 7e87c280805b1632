/*
 * Draws nodes into a target cut to their area, reads the pixels back and counts them, then sets
 * each count against the first one. The reader keeps its target and picture between calls, and the
 * counts are kept apart from it, so forgetting them costs no new target.
 */
#include "game/framework/eat/EatCount.h"

#include <algorithm>
#include <cmath>

#include "engine/effects/PixelCount.h"

bool FoodPictureReader::drawAndRead(const std::vector<whisk::Node*>& nodes, const whisk::Size& size,
                                    const whisk::Rect& area) {
  const int frameWidth = std::max(1, int(std::ceil(size.width))), frameHeight = std::max(1, int(std::ceil(size.height)));
  // Whole pixels, so the food lands on the same pixels it would cover in the whole frame.
  const int left = std::clamp(int(std::floor(area.getMinX())), 0, frameWidth - 1);
  const int bottom = std::clamp(int(std::floor(area.getMinY())), 0, frameHeight - 1);
  // Edges are rounded outwards: x from 10.4 to 20.2 in a frame 100 wide gives left 10, right 21
  // and width 11. As left is at most frameWidth - 1, the lower limit left + 1 never passes the
  // upper one.
  const int width = std::clamp(int(std::ceil(area.getMaxX())), left + 1, frameWidth) - left;
  const int height = std::clamp(int(std::ceil(area.getMaxY())), bottom + 1, frameHeight) - bottom;
  if (!target_ || target_->getTexture()->pixelsWide() != width || target_->getTexture()->pixelsHigh() != height) {
    target_ = nullptr;  // the old target and picture go before the new ones are made
    picture_ = whisk::Image();
    target_ = whisk::RenderTexture::create(width, height);
  }
  picture_.releasePixels();
  if (!target_) return false;  // RenderTexture has logged why
  target_->beginWithClear(0, 0, 0, 0);
  if (!target_->getRenderer()) return false;
  // Shifts the area's lower left corner to the origin of the smaller target.
  for (whisk::Node* node : nodes) target_->drawNode(node, whisk::AffineTransform::translation(-float(left), -float(bottom)));
  target_->end();
  return target_->readImage(picture_);
}

std::optional<float> EatCounts::record(unsigned int count) {
  if (initial == 0) {
    // Zero marks "not measured", so a first count of zero has to be stored as something else.
    initial = count == 0 ? 1 : count;
    return std::nullopt;
  }
  current = count;
  return eatenFraction();
}

float EatCounts::eatenFraction() const {
  if (initial == 0) return 0;
  // A whole of 200 and a count of 50 give 0.75; a count above the whole gives a negative value.
  return static_cast<float>(1.0 - double(current) / double(initial));
}

size_t countVisibleFoodPixels(const whisk::Image& image) {
  return whisk::countPixelsAboveAlpha(image, 10, {}, /*skipBlack=*/true);
}
