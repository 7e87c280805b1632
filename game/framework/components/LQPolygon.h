// Target shapes of the drag components, in world coordinates: a polygon (even-odd crossing test; a
// polygon without points contains every point), a rectangle, a circle and an ellipse.
// Depends on: engine/base, engine/math. Does not: transform itself; callers convert points (PolygonHelp).
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

class LQPolygon : public whisk::Ref {
 public:
  static LQPolygon* create();
  static LQPolygon* create(const std::vector<whisk::Vec2>& points);

  virtual bool containsPoint(const whisk::Vec2& point) const;
  virtual bool init() { return true; }
  // How far the point lies outside the shape: to the nearest edge, 0 inside (kinds refine it).
  virtual float distanceToPoint(const whisk::Vec2& point) const;

  const std::vector<whisk::Vec2>& getPoints() const { return points_; }
  void setPoints(const std::vector<whisk::Vec2>& points) { points_ = points; }

 protected:
  std::vector<whisk::Vec2> points_;
};

class LQRect : public LQPolygon {
 public:
  static LQRect* create(const whisk::Rect& rect);
  bool initData(const whisk::Rect& rect);
  // Along the line from the centre through the point: how far the point lies beyond the edge (0 inside);
  // the angle of the half diagonal tells which edge that line crosses.
  float distanceToPoint(const whisk::Vec2& point) const override;

  const whisk::Rect& getRect() const { return rect_; }
  const whisk::Vec2& getCenter() const { return center_; }

 private:
  whisk::Rect rect_;
  whisk::Vec2 center_;
  float diagonalAngle_ = 0;  // radians, of the half diagonal from the centre to the top-right corner
};

class LQCircle : public LQPolygon {
 public:
  static LQCircle* create(const whisk::Vec2& center, float radius);
  bool initData(const whisk::Vec2& center, float radius);
  bool containsPoint(const whisk::Vec2& point) const override;
  // Distance to the centre minus the radius: negative inside.
  float distanceToPoint(const whisk::Vec2& point) const override;

 private:
  whisk::Vec2 center_;
  float radius_ = 0;
};

class LQEllipse : public LQPolygon {
 public:
  static LQEllipse* create(const whisk::Vec2& center, float radiusX, float radiusY);
  bool initData(const whisk::Vec2& center, float radiusX, float radiusY);
  bool containsPoint(const whisk::Vec2& point) const override;

 private:
  whisk::Vec2 center_;
  float radiusX_ = 0, radiusY_ = 0;
};
