/*
 * Tweens a pair of values from a start read off the node to a destination. PairTween runs the
 * sequence, and the subclasses fill in how the pair is read, written and aimed. The By classes
 * inherit init, read and write from their To class and keep a factor or an amount to add in
 * value_, where the To class keeps the final value; overriding destination is what makes them
 * relative.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace whisk {

// --- PairTween -------------------------------------------------------------------------------------

void PairTween::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  Vec2 start = read(target);
  // The destination comes first because origin may depend on it. Both are worked out anew at each
  // start, so a repeated By action builds on the value it finds.
  to_ = destination(start);
  from_ = origin(start, to_);
}

void PairTween::update(float t) {
  // The last frame writes the destination itself: start + (end − start) need not round back to end.
  write(target_, t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

// --- scale -----------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  value_ = {scaleX, scaleY};
  return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, value_.x, value_.y); }

Vec2 ScaleTo::read(const Node* target) const { return {target->getScaleX(), target->getScaleY()}; }
void ScaleTo::write(Node* target, Vec2 value) const { target->setScale(value.x, value.y); }

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

// Overridden so that the copy is a ScaleBy; ScaleTo's version would take the factors as final
// scales.
ScaleBy* ScaleBy::clone() const { return create(duration_, value_.x, value_.y); }

ScaleBy* ScaleBy::reverse() const {
  // One zero axis is enough to refuse, as its reciprocal does not exist.
  if (value_.x == 0 || value_.y == 0) {
    log("ScaleBy::reverse: a scale by zero cannot be undone");
    return nullptr;
  }
  // Factors 2 and 0.5 reverse to 0.5 and 2, so running both restores the scale, up to rounding.
  return create(duration_, 1.0f / value_.x, 1.0f / value_.y);
}

// --- rotation --------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
  return createAutoreleased<RotateTo>(duration, degrees, degrees, true);
}

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
  return createAutoreleased<RotateTo>(duration, degreesX, degreesY, false);
}

bool RotateTo::init(float duration, float degreesX, float degreesY, bool uniform) {
  value_ = {degreesX, degreesY};
  uniform_ = uniform;
  return initWithDuration(duration);
}

// Passes uniform_ on directly: create with two angles would set it to false and make a uniform
// rotation a per-axis one.
RotateTo* RotateTo::clone() const { return createAutoreleased<RotateTo>(duration_, value_.x, value_.y, uniform_); }

Vec2 RotateTo::read(const Node* target) const {
  return {target->getRotationSkewX(), target->getRotationSkewY()};
}

void RotateTo::write(Node* target, Vec2 value) const {
  // In the uniform form only x is used; y carries the same numbers.
  if (uniform_) {
    target->setRotation(value.x);
  } else {
    target->setRotationSkewX(value.x);
    target->setRotationSkewY(value.y);
  }
}

Vec2 RotateTo::origin(Vec2 start, Vec2 end) const {
  // Same orientation as the start, but within half a turn of the end: the short way round.
  auto near = [](float from, float to) { return to - std::remainder(to - from, 360.0f); };
  // From 350 to 10 the difference is −340, whose remainder is 20, so x starts at 10 − 20 = −10 and
  // the node turns 20 degrees forward instead of 340 back.
  float x = near(start.x, end.x);
  return {x, uniform_ ? x : near(start.y, end.y)};
}

RotateBy* RotateBy::create(float duration, float degrees) {
  return createAutoreleased<RotateBy>(duration, degrees, degrees, true);
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
  return createAutoreleased<RotateBy>(duration, degreesX, degreesY, false);
}

RotateBy* RotateBy::clone() const { return createAutoreleased<RotateBy>(duration_, value_.x, value_.y, uniform_); }

// Negates the amounts and keeps the form, so a turn of 720 is undone by one of −720.
RotateBy* RotateBy::reverse() const {
  return createAutoreleased<RotateBy>(duration_, -value_.x, -value_.y, uniform_);
}

// --- skew ------------------------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
  return createAutoreleased<SkewTo>(duration, skewX, skewY);
}

bool SkewTo::init(float duration, float skewX, float skewY) {
  value_ = {skewX, skewY};
  return initWithDuration(duration);
}

SkewTo* SkewTo::clone() const { return create(duration_, value_.x, value_.y); }

Vec2 SkewTo::read(const Node* target) const { return {target->getSkewX(), target->getSkewY()}; }

void SkewTo::write(Node* target, Vec2 value) const {
  target->setSkewX(value.x);
  target->setSkewY(value.y);
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
  return createAutoreleased<SkewBy>(duration, deltaX, deltaY);
}

SkewBy* SkewBy::clone() const { return create(duration_, value_.x, value_.y); }
// Skew adds, so the opposite amounts undo it; unlike ScaleBy, zero needs no special case.
SkewBy* SkewBy::reverse() const { return create(duration_, -value_.x, -value_.y); }

}  // namespace whisk
