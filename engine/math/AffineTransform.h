// AffineTransform: a 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty), the node transform type.
#pragma once

#include "engine/math/Vec2.h"

namespace whisk {

struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (for directions and sizes).
  constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Rect applyToRect(const Rect& r) const;

  // this ∘ then: first this, then `then` (so child.concat(parent) maps child space to the grandparent).
  constexpr AffineTransform concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d,
            tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
  }
  AffineTransform inverted() const;
  constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace whisk
