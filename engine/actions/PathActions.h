// Path actions: moves, jumps and cubic Bézier arcs of a node's position.
//
// Every path is an offset from where the node was when the action started. The "By" variants apply
// each frame's change of that offset as a delta, so they add up with anything else moving the node at the
// same time (another action, a drag) and accumulate inside Repeat. The "To" variants are absolute: they
// ignore other movers and end exactly on their destination.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace whisk {

class PathAction : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void update(float progress) override;

 protected:
  // The offset from the start position at progress t (0 at t = 0).
  virtual Vec2 offsetAt(float t) const = 0;
  // To variants call this from startWithTarget once they know their offset at t = 1.
  void setAbsoluteEnd(Vec2 end);

  Vec2 startPosition_;

 private:
  Vec2 previousPosition_;
  Vec2 absoluteEnd_;
  bool absolute_ = false;
};

class MoveBy : public PathAction {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

 protected:
  Vec2 offsetAt(float t) const override { return delta_ * t; }
  Vec2 delta_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* clone() const override;
  MoveTo* reverse() const override;

 private:
  Vec2 end_;
};

// Hops along the way: `jumps` parabolas of the given height, landing on the straight line to the end.
class JumpBy : public PathAction {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  bool init(float duration, const Vec2& delta, float height, int jumps);
  JumpBy* clone() const override;
  JumpBy* reverse() const override;

 protected:
  Vec2 offsetAt(float t) const override;
  Vec2 delta_;
  float height_ = 0;
  int jumps_ = 1;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  bool init(float duration, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override;
  JumpTo* reverse() const override;

 private:
  Vec2 end_;
};

// A cubic Bézier curve: the start, two control points and the end.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

// The points are offsets from the start position.
class BezierBy : public PathAction {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  BezierBy* clone() const override;
  // The same curve walked backwards, from the end to the start.
  BezierBy* reverse() const override;

 protected:
  Vec2 offsetAt(float t) const override;
  BezierConfig config_;
};

// The points are positions in the parent's space.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  BezierTo* clone() const override;
  BezierTo* reverse() const override;

 private:
  BezierConfig absolute_;
};

}  // namespace whisk
