// Vec2, Size and Rect: the engine's 2D value types. Plain structs, everything inline.
// Angles are in radians here; nodes take degrees (clockwise), as the game's layouts do.
#pragma once

#include <algorithm>
#include <cmath>

namespace whisk {

// Used for both points and offsets. A default one is (0, 0), and the operators work on each
// component separately.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison; use fuzzyEquals for results of float arithmetic.
  constexpr bool operator==(const Vec2&) const = default;

  float length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared; compare it with a squared limit.
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(Vec2 o) const { return (*this - o).length(); }
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Positive when `o` lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1, and
  // swapping them gives -1. angleTo takes its sign from this.
  constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
  // A zero vector has no direction and comes back as zero, which avoids a division by zero.
  Vec2 normalized() const {
    float l = length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
  // Angle of the vector from the positive x axis, counter-clockwise, in radians.
  float angle() const { return std::atan2(y, x); }
  // Signed angle from this vector to `other`, in radians.
  float angleTo(Vec2 other) const { return std::atan2(cross(other), dot(other)); }
  // Positive angles turn counter-clockwise with y up: (1, 0) rotated by π/2 gives about (0, 1).
  // Node rotation runs the other way and in degrees, so convert and negate.
  Vec2 rotated(float radians) const {
    float c = std::cos(radians), s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
  }
  // Checks each axis by itself, so it accepts a square and not a circle: (3, 3) matches (0, 0) at
  // tolerance 3 although they are about 4.24 apart.
  bool fuzzyEquals(Vec2 o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
  }
  // t is not clamped: between 0 and 10, t = 1.5 gives 15.
  static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr explicit Size(Vec2 v) : width(v.x), height(v.y) {}

  constexpr Size operator+(Size o) const { return {width + o.width, height + o.height}; }
  constexpr Size operator-(Size o) const { return {width - o.width, height - o.height}; }
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size&) const = default;
  constexpr explicit operator Vec2() const { return {width, height}; }
};

// The origin is the corner with the smallest x and y, which holds only while the size is not
// negative; with a negative width containsPoint matches nothing.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr Vec2 center() const { return {getMidX(), getMidY()}; }

  // Edges count as inside, so a tap exactly on a button's border still hits it.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Rules out a gap on each side; what remains overlaps. Touching edges count, so x ranges 0 to 10
  // and 10 to 20 intersect if the y ranges do too.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  // The smallest rectangle covering both. An empty one still counts as a point: a default Rect
  // joined with (5, 5, 10, 10) gives (0, 0, 15, 15), so start from a real rectangle.
  Rect unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// The factor is π / 180, so 180 gives about 3.14159.
constexpr float degreesToRadians(float degrees) { return degrees * 0.01745329252f; }
constexpr float radiansToDegrees(float radians) { return radians * 57.29577951f; }

}  // namespace whisk
