/*
 * Moves a node by writing its start position plus offsetAt(t) each frame: subclasses supply the
 * offset and PathAction decides how to apply it. Relative paths first add outside movement to
 * startPosition_. A To variant works out its offset at start and calls setAbsoluteEnd, after which
 * update ignores outside movement and writes the exact end at t = 1. The base startWithTarget must
 * run first, since it records the start position and clears the absolute mode.
 */
#include "engine/actions/PathActions.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace whisk {

// --- PathAction ------------------------------------------------------------------------------------

void PathAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startPosition_ = previousPosition_ = target->getPosition();
  absolute_ = false;
}

void PathAction::setAbsoluteEnd(Vec2 end) {
  absolute_ = true;
  absoluteEnd_ = end;
}

void PathAction::update(float t) {
  if (absolute_) {
    // The end is written as given because start + offset may round to a slightly different value.
    target_->setPosition(t == 1.0f ? absoluteEnd_ : startPosition_ + offsetAt(t));
    return;
  }
  // Whatever moved the node since our last frame shifts our path by the same amount.
  startPosition_ += target_->getPosition() - previousPosition_;
  // With a delta of 100 from 0, t = 0.25 writes 25; if a drag then adds 10, the node is at 35 and
  // t = 0.5 writes (0 + 35 − 25) + 50 = 60.
  Vec2 position = startPosition_ + offsetAt(t);
  target_->setPosition(position);
  previousPosition_ = position;
}

// --- MoveBy / MoveTo -------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
  delta_ = delta;
  return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
  end_ = position;
  return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Depends on where the node is now: from 30 to an end of 100 the delta is 70, and a later start
  // computes it afresh.
  delta_ = end_ - startPosition_;
  setAbsoluteEnd(end_);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveTo* MoveTo::reverse() const {
  log("MoveTo::reverse: an absolute move has no reverse; use MoveBy");
  return nullptr;
}

// --- JumpBy / JumpTo -------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  // Zero is accepted: offsetAt then adds no height and the move is straight.
  if (jumps < 0) {
    log("JumpBy::create: the number of jumps is negative (%d)", jumps);
    return nullptr;
  }
  return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
  delta_ = delta;
  height_ = height;
  jumps_ = jumps;
  return initWithDuration(duration);
}

Vec2 JumpBy::offsetAt(float t) const {
  // Each hop is the parabola 4h·f·(1 − f) over its fraction f: 0 at take-off and landing, h at the top.
  float hops = t * static_cast<float>(jumps_);
  // With 2 jumps, t = 0.25 gives fraction 0.5, the full height, and t = 0.5 gives hops = 1,
  // fraction 0, a landing.
  float fraction = hops - std::floor(hops);
  return {delta_.x * t, delta_.y * t + height_ * 4.0f * fraction * (1.0f - fraction)};
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  if (jumps < 0) {
    log("JumpTo::create: the number of jumps is negative (%d)", jumps);
    return nullptr;
  }
  return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
  end_ = position;
  // The delta stays zero until startWithTarget knows where the node is.
  return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = end_ - startPosition_;
  setAbsoluteEnd(end_);
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

JumpTo* JumpTo::reverse() const {
  log("JumpTo::reverse: an absolute jump has no reverse; use JumpBy");
  return nullptr;
}

// --- BezierBy / BezierTo ---------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
  config_ = config;
  return initWithDuration(duration);
}

Vec2 BezierBy::offsetAt(float t) const {
  // Bernstein form with the start at the origin.
  float u = 1.0f - t;
  // The start's own term is zero and left out. At t = 0.5 the weights are 0.375, 0.375 and 0.125.
  return config_.controlPoint1 * (3.0f * u * u * t) + config_.controlPoint2 * (3.0f * u * t * t) +
         config_.endPosition * (t * t * t);
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
  const Vec2 end = config_.endPosition;
  // The control points swap places and all points are measured from the old end. Points (0, 50),
  // (100, 50) and end (100, 0) become (0, 50), (−100, 50) and end (−100, 0).
  return create(duration_, {config_.controlPoint2 - end, config_.controlPoint1 - end, -end});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
  // Keeps the positions as given for clone and later starts, since each start overwrites config_
  // with offsets.
  absolute_ = config;
  return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  config_ = {absolute_.controlPoint1 - startPosition_, absolute_.controlPoint2 - startPosition_,
             absolute_.endPosition - startPosition_};
  setAbsoluteEnd(absolute_.endPosition);
}

BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }

BezierTo* BezierTo::reverse() const {
  log("BezierTo::reverse: an absolute curve has no reverse; use BezierBy");
  return nullptr;
}

}  // namespace whisk
