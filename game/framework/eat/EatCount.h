// The eating check's measurement, shared by EatSprite and CheckEatPercent: draw nodes off screen by
// themselves (each as if it stood on the screen at the origin), read the picture back, count what shows.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/effects/RenderTexture.h"
#include "engine/math/Vec2.h"
#include "engine/resources/Image.h"

namespace whisk {
class Node;
}

// What one checker keeps between its measurements: the off-screen target (RGBA8888, depth 24, stencil 8)
// and the picture it is read into. Making a full-screen target and a fresh 8 MB picture costs more than
// drawing and reading, so both are made again only when the size changes.
class FoodPictureReader {
 public:
  // Draws `nodes` in order into the cleared target of `size` and reads it into picture(). False (logged)
  // without a renderer; the picture is then empty.
  bool drawAndRead(const std::vector<whisk::Node*>& nodes, const whisk::Size& size);
  const whisk::Image& picture() const { return picture_; }

 private:
  whisk::RefPtr<whisk::RenderTexture> target_;
  whisk::Image picture_;
};

// Pixels whose alpha is above 10 and whose red, green and blue are not all 0.
size_t countVisibleFoodPixels(const whisk::Image& image);
