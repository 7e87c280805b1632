#include "game/framework/eat/EatCount.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/effects/PixelCount.h"
#include "engine/effects/RenderTexture.h"

whisk::Image drawAndRead(const std::vector<whisk::Node*>& nodes, const whisk::Size& size,
                         whisk::RefPtr<whisk::RenderTexture>& target) {
  int width = int(std::ceil(size.width)), height = int(std::ceil(size.height));
  if (!target || target->getTexture()->pixelsWide() != width || target->getTexture()->pixelsHigh() != height) {
    target = whisk::RenderTexture::create(width, height);
  }
  if (!target) return {};  // RenderTexture has logged why
  target->beginWithClear(0, 0, 0, 0);
  if (!target->getRenderer()) return {};
  for (whisk::Node* node : nodes) target->drawNode(node);
  target->end();
  return target->newImage();
}

size_t countVisibleFoodPixels(const whisk::Image& image) {
  return whisk::countPixelsAboveAlpha(image, 10, {}, /*skipBlack=*/true);
}
