/*
 * Computes the axis-aligned bounds of a mapped rectangle and the inverse of a map.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>

namespace whisk {

Rect AffineTransform::applyToRect(const Rect& r) const {
  // Under rotation or skew any corner can become an extreme, so all four are mapped.
  Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                     apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
  float determinant = a * d - b * c;
  if (determinant == 0) return identity();  // a node scaled to zero: nothing maps back, keep it finite
  float inv = 1.0f / determinant;
  // The translation is the inverse linear part applied to (-tx, -ty): scale 2 with tx = 6 gives a
  // = 0.5 and tx = -3.
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace whisk
