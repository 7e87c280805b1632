// Transform actions: scale, rotation and skew of a node, each as a pair of x and y values.
//
// All six share one mechanism (PairTween): read the pair when the action starts, pick the destination,
// interpolate, and write the exact destination on the last frame. "By" variants are relative to the values
// at start (scale multiplies, rotation and skew add), so they accumulate inside Repeat; unlike MoveBy they
// do not merge with other actions changing the same values in the same frames.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace whisk {

class PairTween : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void update(float progress) override;

 protected:
  virtual Vec2 read(const Node* target) const = 0;
  virtual void write(Node* target, Vec2 value) const = 0;
  // The value at progress 1, from the value at start.
  virtual Vec2 destination(Vec2 start) const = 0;
  // Where interpolation begins; RotateTo moves it by whole turns to take the short way.
  virtual Vec2 origin(Vec2 start, Vec2 /*end*/) const { return start; }

 private:
  Vec2 from_, to_;
};

class ScaleTo : public PairTween {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;

 protected:
  Vec2 read(const Node* target) const override;
  void write(Node* target, Vec2 value) const override;
  Vec2 destination(Vec2 /*start*/) const override { return value_; }
  Vec2 value_;
};

// Multiplies the scale at start.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;

 protected:
  Vec2 destination(Vec2 start) const override { return {start.x * value_.x, start.y * value_.y}; }
};

// Degrees clockwise. The uniform form turns the node's rotation; the x/y form turns the two axes
// separately (the editor's rotation skew). Takes the shorter way round and ends on exactly the angle given.
class RotateTo : public PairTween {
 public:
  static RotateTo* create(float duration, float degrees);
  static RotateTo* create(float duration, float degreesX, float degreesY);
  bool init(float duration, float degreesX, float degreesY, bool uniform);
  RotateTo* clone() const override;

 protected:
  Vec2 read(const Node* target) const override;
  void write(Node* target, Vec2 value) const override;
  Vec2 destination(Vec2 /*start*/) const override { return value_; }
  Vec2 origin(Vec2 start, Vec2 end) const override;
  Vec2 value_;
  bool uniform_ = true;
};

// Adds to the rotation at start; any number of turns, no shortcut.
class RotateBy : public RotateTo {
 public:
  static RotateBy* create(float duration, float degrees);
  static RotateBy* create(float duration, float degreesX, float degreesY);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

 protected:
  Vec2 destination(Vec2 start) const override { return start + value_; }
  Vec2 origin(Vec2 start, Vec2 /*end*/) const override { return start; }
};

// Skew angles in degrees.
class SkewTo : public PairTween {
 public:
  static SkewTo* create(float duration, float skewX, float skewY);
  bool init(float duration, float skewX, float skewY);
  SkewTo* clone() const override;

 protected:
  Vec2 read(const Node* target) const override;
  void write(Node* target, Vec2 value) const override;
  Vec2 destination(Vec2 /*start*/) const override { return value_; }
  Vec2 value_;
};

class SkewBy : public SkewTo {
 public:
  static SkewBy* create(float duration, float deltaX, float deltaY);
  SkewBy* clone() const override;
  SkewBy* reverse() const override;

 protected:
  Vec2 destination(Vec2 start) const override { return start + value_; }
};

}  // namespace whisk
