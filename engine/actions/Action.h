// Action: something that changes a node over time (or at once), run by the ActionManager.
//
// Base classes only; the concrete moves, fades, sequences and easings live beside this file.
// An action is started with startWithTarget, advanced with step(dt) once per frame while it runs, and
// stopped with stop() when done or removed. Interval actions map elapsed time to progress in 0..1 and
// call update(progress); the last update of a finished interval action is exactly 1, so "To" actions
// land exactly on their targets. Actions are not shared between nodes: run a clone instead.
#pragma once

#include "engine/base/Ref.h"

namespace whisk {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // A fresh copy of the action, autoreleased, not started.
  virtual Action* clone() const = 0;
  // The opposite action, autoreleased; null (with a log line) where none exists.
  virtual Action* reverse() const;

  virtual bool isDone() const { return true; }
  virtual void startWithTarget(Node* target);
  virtual void stop();
  virtual void step(float dt) = 0;
  // Progress in 0..1 for interval actions; 1 for instant ones.
  virtual void update(float /*progress*/) {}

  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  // Not retained: the action manager keeps the target alive while the action runs.
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override;

 protected:
  float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);
  float getElapsed() const { return static_cast<float>(elapsed_); }
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override;

 protected:
  double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override;

 private:
  bool done_ = false;
};

}  // namespace whisk
