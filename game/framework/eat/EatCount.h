// The eating check's measurement, shared by EatSprite and CheckEatPercent: draw nodes off screen by
// themselves (each as if it stood on the screen at the origin, only the part of the screen where they
// show), read the picture back, count what shows.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/effects/RenderTexture.h"
#include "engine/math/Vec2.h"
#include "engine/resources/Image.h"

namespace whisk {
class Node;
}

// What one checker keeps between its measurements: the off-screen target (RGBA8888, depth 24, stencil 8)
// and the picture it is read into. Making a target and a fresh picture costs more than drawing and
// reading, so both are made again only when the size changes.
class FoodPictureReader {
 public:
  // Draws `nodes` in order as they would stand in a cleared frame of `size` and reads into picture() the
  // part of that frame inside `area` (rounded out to whole pixels, cut to the frame, at least one pixel):
  // the food's bounds, so that the target and the picture are the size of the food, not of the screen.
  // Nothing outside `area` may show; what is counted is then what the whole frame would show. False
  // (logged) without a renderer; the picture is then empty.
  bool drawAndRead(const std::vector<whisk::Node*>& nodes, const whisk::Size& size, const whisk::Rect& area);
  const whisk::Image& picture() const { return picture_; }

 private:
  whisk::RefPtr<whisk::RenderTexture> target_;
  whisk::Image picture_;
};

// The whole and the latest count of one checker. The first count is the whole (1 when nothing shows, so
// the later division never divides by zero) and reports nothing; each later one gives the eaten fraction.
struct EatCounts {
  unsigned int initial = 0;  // 0: not measured yet
  unsigned int current = 0;

  // The eaten fraction 1 − count / whole (computed in double), or nothing for the first count.
  std::optional<float> record(unsigned int count);
  float eatenFraction() const;  // 0 before the first count
  void forget() { initial = current = 0; }
};

// Pixels whose alpha is above 10 and whose red, green and blue are not all 0.
size_t countVisibleFoodPixels(const whisk::Image& image);
