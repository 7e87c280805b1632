// Instant actions: one change, done in the step that runs them (inside a Sequence, several in a row all
// fire in the same frame).
//
// Flips go through the Flippable interface, which picture nodes (sprites) implement; on any other node
// a flip logs once per action and does nothing. Call-backs may stop or start any action and remove any
// node, their own included; the containing actions notice and stop touching it.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace whisk {

// Implemented by nodes that can mirror their picture.
class Flippable {
 public:
  virtual ~Flippable() = default;
  virtual void setFlippedX(bool flipped) = 0;
  virtual void setFlippedY(bool flipped) = 0;
  virtual bool isFlippedX() const = 0;
  virtual bool isFlippedY() const = 0;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  void update(float progress) override;
  Show* clone() const override;
  ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  void update(float progress) override;
  Hide* clone() const override;
  ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }
  void update(float progress) override;
  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  bool init(const Vec2& position);
  void update(float progress) override;
  Place* clone() const override;

 private:
  Vec2 position_;
};

// FlipX and FlipY: set one mirror flag of a Flippable node.
class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  bool init(bool flipped);
  void update(float progress) override;
  FlipX* clone() const override;
  FlipX* reverse() const override;

 private:
  bool flipped_ = false;
  bool warned_ = false;
};

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped);
  bool init(bool flipped);
  void update(float progress) override;
  FlipY* clone() const override;
  FlipY* reverse() const override;

 private:
  bool flipped_ = false;
  bool warned_ = false;
};

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function);
  void update(float progress) override;
  CallFunc* clone() const override;
  // The same call: in a reversed sequence it comes at the mirrored moment.
  CallFunc* reverse() const override;

 private:
  std::function<void()> function_;
};

// Like CallFunc, but the call-back receives the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);
  bool init(std::function<void(Node*)> function);
  void update(float progress) override;
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override;

 private:
  std::function<void(Node*)> function_;
};

// Removes the node from its parent; with cleanup (the default) its actions and timers stop too.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  void update(float progress) override;
  RemoveSelf* clone() const override;

 private:
  bool cleanup_ = true;
};

}  // namespace whisk
