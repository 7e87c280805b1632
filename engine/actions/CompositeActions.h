// Composite actions: Sequence, Spawn, Repeat, RepeatForever and Speed, which run other actions.
//
// Hand-over happens inside the frame: when a frame's time crosses the end of a child, that child gets its
// final update(1) and stop(), the next child starts and receives the rest of the frame's time at once, so
// several instant children in a row all fire in one frame. Children are owned (retained) and deep-copied
// by clone(). A child's update may run call-backs that stop, restart or remove anything, the composite
// itself and its node included: every composite counts its starts and stops and, when a child returns
// with that count changed, returns at once without touching its children again.
// Easings may drive a Sequence, Spawn or Repeat past 0..1 (back, elastic): the overshoot goes to the first
// or last child; a swing back never rewinds children that have already finished.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace whisk {

// The children one after another. A sequence of zero or one action is valid.
class Sequence : public ActionInterval {
 public:
  // Null (with a log line) when any action is null.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Actions>
  static Sequence* create(Actions*... actions) {
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float progress) override;
  Sequence* clone() const override;
  // The reversed children in reverse order; null when one of them has no reverse.
  Sequence* reverse() const override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<double> ends_;  // end time of each child from the sequence's start
  double total_ = 0;
  size_t current_ = 0;
  bool currentStarted_ = false;
  unsigned runs_ = 0;
};

// The children together; the shorter ones finish early. A spawn of zero or one action is valid.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Actions>
  static Spawn* create(Actions*... actions) {
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float progress) override;
  Spawn* clone() const override;
  Spawn* reverse() const override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
  double total_ = 0;
  unsigned runs_ = 0;
};

// Runs the action `times` times (at least once), restarting it each time, so By-actions accumulate.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float progress) override;
  Repeat* clone() const override;
  Repeat* reverse() const override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned completed_ = 0;
  bool innerStarted_ = false;
  double total_ = 0;
  unsigned runs_ = 0;
};

// Runs the action again and again; never done. A zero-length action repeats once per frame.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);

  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<ActionInterval> inner_;
  unsigned runs_ = 0;
};

// Runs the action with its time scaled by `speed` (2 = twice as fast, 0 = frozen).
class Speed : public Action {
 public:
  static Speed* create(Action* action, float speed);
  bool init(Action* action, float speed);

  bool isDone() const override { return inner_->isDone(); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  Speed* clone() const override;
  Speed* reverse() const override;

  float getSpeed() const { return speed_; }
  // A negative speed is refused (logged): time does not run backwards.
  void setSpeed(float speed);
  Action* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<Action> inner_;
  float speed_ = 1;
};

}  // namespace whisk
