/*
 * Answers whether a point lies in a shape and how far outside it is, with a formula for each kind.
 * The polygon works on its corner list. The rectangle fills that list and inherits the containment
 * test, but measures distance from its centre. The circle and the ellipse test against centre and
 * radii and leave the list empty. initData() sets a shape's measures and may be called again to
 * change them.
 */
#include "game/framework/components/LQPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "game/framework/components/PolygonHelp.h"

using whisk::Vec2;

// --- LQPolygon -----------------------------------------------------------------------------------

LQPolygon* LQPolygon::create() { return whisk::createAutoreleased<LQPolygon>(); }

LQPolygon* LQPolygon::create(const std::vector<Vec2>& points) {
  LQPolygon* polygon = create();
  polygon->setPoints(points);
  return polygon;
}

bool LQPolygon::containsPoint(const Vec2& point) const {
  if (points_.empty()) return true;
  return PolygonHelp::isPointInPolygon(point, points_);
}

float LQPolygon::distanceToPoint(const Vec2& point) const {
  // Without this check an empty list would skip the loop and return the largest float.
  if (points_.empty() || containsPoint(point)) return 0;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0, n = points_.size(); i < n; ++i) {
    // The modulo closes the outline: with four points the last edge runs from point 3 to point 0.
    // A single point gives an edge of length zero, measured as the distance to that point.
    Vec2 a = points_[i], b = points_[(i + 1) % n];
    Vec2 ab = b - a;
    float lengthSquared = ab.lengthSquared();
    // t is where the point projects onto the edge, 0 at a and 1 at b, clamped to stay on it. For
    // the edge (0,0) to (10,0) and the point (13,4), t is 1.3, clamped to 1, so the distance is
    // taken to (10,0) and is 5.
    float t = lengthSquared > 0 ? std::clamp(((point - a).x * ab.x + (point - a).y * ab.y) / lengthSquared, 0.0f, 1.0f)
                                : 0.0f;
    best = std::min(best, point.distance(a + ab * t));
  }
  return best;
}

// --- LQRect --------------------------------------------------------------------------------------

LQRect* LQRect::create(const whisk::Rect& rect) {
  return whisk::createAutoreleasedBy<LQRect>([&](LQRect* shape) { return shape->init() && shape->initData(rect); });
}

bool LQRect::initData(const whisk::Rect& rect) {
  // containsPoint() reads the corners, distanceToPoint() the size, centre and angle, so all are
  // set together; setPoints() on a rectangle would change only the first.
  rect_ = rect;
  const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  points_.resize(4);  // reused when a rectangle is refreshed every frame
  points_[0] = {x, y};
  points_[1] = {x + w, y};
  points_[2] = {x + w, y + h};
  points_[3] = {x, y + h};
  center_ = rect.center();
  diagonalAngle_ = std::atan2(std::fabs(h) * 0.5f, std::fabs(w) * 0.5f);
  return true;
}

float LQRect::distanceToPoint(const Vec2& point) const {
  Vec2 d = point - center_;
  float length = d.length();
  // At the centre the line has no direction.
  if (length <= 0) return 0;
  // Absolute values fold all four quadrants into one, to match diagonalAngle_. For an 80 by 60
  // rectangle that angle is about 0.64: a point 100 to the right has angle 0, meets the edge at 40
  // and gives 60; a point 50 above meets it at 30 and gives 20.
  float angle = std::atan2(std::fabs(d.y), std::fabs(d.x));
  float halfWidth = std::fabs(rect_.size.width) * 0.5f, halfHeight = std::fabs(rect_.size.height) * 0.5f;
  // The line leaves through a left or right edge when it is flatter than the half diagonal.
  float toEdge = angle <= diagonalAngle_ ? halfWidth / std::cos(angle) : halfHeight / std::sin(angle);
  return std::max(0.0f, length - toEdge);
}

// --- LQCircle ------------------------------------------------------------------------------------

LQCircle* LQCircle::create(const Vec2& center, float radius) {
  return whisk::createAutoreleasedBy<LQCircle>([&](LQCircle* shape) { return shape->init() && shape->initData(center, radius); });
}

bool LQCircle::initData(const Vec2& center, float radius) {
  // Checked before anything is assigned, so a refused radius leaves the earlier circle unchanged.
  // Zero is accepted.
  if (radius < 0) {
    whisk::log("LQCircle: the radius %g is negative", radius);
    return false;
  }
  center_ = center;
  radius_ = radius;
  return true;
}

bool LQCircle::containsPoint(const Vec2& point) const {
  return (point - center_).lengthSquared() <= radius_ * radius_;
}

float LQCircle::distanceToPoint(const Vec2& point) const { return point.distance(center_) - radius_; }

// --- LQEllipse -----------------------------------------------------------------------------------

LQEllipse* LQEllipse::create(const Vec2& center, float radiusX, float radiusY) {
  return whisk::createAutoreleasedBy<LQEllipse>([&](LQEllipse* shape) { return shape->init() && shape->initData(center, radiusX, radiusY); });
}

bool LQEllipse::initData(const Vec2& center, float radiusX, float radiusY) {
  // Zero is refused too, because containsPoint() divides by both radii.
  if (radiusX <= 0 || radiusY <= 0) {
    whisk::log("LQEllipse: the radii %g and %g must be positive", radiusX, radiusY);
    return false;
  }
  center_ = center;
  radiusX_ = radiusX;
  radiusY_ = radiusY;
  return true;
}

bool LQEllipse::containsPoint(const Vec2& point) const {
  // Scales the ellipse to a unit circle. With radii 4 and 2, the offset (2,1) gives 0.5 and is
  // inside, while (4,2) gives 2 and is outside.
  float dx = (point.x - center_.x) / radiusX_, dy = (point.y - center_.y) / radiusY_;
  return dx * dx + dy * dy <= 1;
}
