/*
 * Sequence, Spawn and Repeat convert their own progress to seconds and pass each child a local
 * progress through update; RepeatForever and Speed pass on frame time through step instead. Spawn
 * starts its children together in startWithTarget, while Sequence and Repeat start a child in
 * update, when its turn comes. stop() in those three reaches only children that are started and
 * not yet finished. clone and reverse build new children first and then go through create.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace whisk {
namespace {

// Frame times are sums of floats: a child due in this frame must not slip to the next for a rounding error.
constexpr double kTimeTolerance = 1e-6;

// Has to run before init, which calls getDuration on every action without a null test.
bool allPresent(const std::vector<FiniteTimeAction*>& actions, const char* who) {
  if (std::find(actions.begin(), actions.end(), nullptr) == actions.end()) return true;
  log("%s::create: one of the actions is null", who);
  return false;
}

// The raw pointers only carry the copies to create; init then puts them into the RefPtrs that hold
// them.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(actions.size());
  for (const auto& action : actions) copies.push_back(action->clone());
  return copies;
}

// The children's reverses, in the children's order; false when one of them has none.
bool reverses(const std::vector<RefPtr<FiniteTimeAction>>& actions, std::vector<FiniteTimeAction*>& out) {
  out.clear();
  for (const auto& action : actions) {
    FiniteTimeAction* reversed = action->reverse();
    if (!reversed) return false;
    out.push_back(reversed);
  }
  return true;
}

}  // namespace

// --- Sequence --------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  if (!allPresent(actions, "Sequence")) return nullptr;
  return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  total_ = 0;
  for (FiniteTimeAction* action : actions) {
    actions_.emplace_back(action);
    total_ += action->getDuration();
    // Durations 1, 0 and 2 give ends 1, 1 and 3. A child's span is its end minus the previous end,
    // so an instant child has span 0.
    ends_.push_back(total_);
  }
  return initWithDuration(static_cast<float>(total_));
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No child starts here: update does that, so an empty sequence needs no special case.
  current_ = 0;
  currentStarted_ = false;
  ++runs_;
}

void Sequence::stop() {
  // Counted before the child is stopped, so an update still running further up the call stack sees
  // the change when control returns to it.
  ++runs_;
  if (currentStarted_) {
    // Cleared before the call, so that a nested stop() does not stop the same child twice.
    currentStarted_ = false;
    actions_[current_]->stop();
  }
  ActionInterval::stop();
}

void Sequence::update(float t) {
  if (!target_) return;
  const unsigned run = runs_;
  const double time = t == 1.0f ? total_ : t * total_;
  // One call may pass through several children. With durations 1, 0 and 2 at t = 0.5 the time is
  // 1.5: the first two finish, and the third gets (1.5 - 1) / 2 = 0.25.
  while (current_ < actions_.size()) {
    FiniteTimeAction* child = actions_[current_].get();
    const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
    const double span = ends_[current_] - start;
    const bool last = current_ + 1 == actions_.size();
    // Starting a child only now lets it read the node as the previous child left it; a FadeTo, for
    // example, takes its starting opacity here.
    if (!currentStarted_) {
      currentStarted_ = true;
      child->startWithTarget(target_);
    }
    // The last child keeps an easing's overshoot past the end instead of finishing early.
    if (span <= 0 || (time + kTimeTolerance >= ends_[current_] && !(last && t > 1.0f))) {
      // The frame may have jumped past the child's end, so it is given exactly 1 to land on its
      // final state before it is stopped.
      child->update(1.0f);
      if (run != runs_) return;  // a call-back stopped or restarted this sequence
      currentStarted_ = false;
      child->stop();
      ++current_;
      continue;
    }
    // May exceed 1 for the last child: two children of 1 second at t = 1.1 give time 2.2 and local
    // 1.2.
    float local = static_cast<float>((time - start) / span);
    // When an easing swings back before the start of a later child, that child is held at 0. Only
    // the first child may see a negative value, and only while t itself is negative.
    if (current_ > 0 || t >= 0.0f) local = std::max(local, 0.0f);
    child->update(local);
    return;
  }
}

Sequence* Sequence::clone() const { return create(clones(actions_)); }

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  if (!reverses(actions_, reversed)) {
    log("Sequence::reverse: a child has no reverse");
    return nullptr;
  }
  // The helper keeps the children's order, so it is turned round here; Spawn skips this because
  // its children run together.
  std::reverse(reversed.begin(), reversed.end());
  return create(reversed);
}

// --- Spawn -----------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  if (!allPresent(actions, "Spawn")) return nullptr;
  return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  total_ = 0;
  for (FiniteTimeAction* action : actions) {
    actions_.emplace_back(action);
    total_ = std::max(total_, static_cast<double>(action->getDuration()));
  }
  // All count as finished until startWithTarget, so a stop() before any start leaves the children
  // alone.
  finished_.assign(actions_.size(), true);
  return initWithDuration(static_cast<float>(total_));
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  ++runs_;
  finished_.assign(actions_.size(), false);
  for (const auto& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
  ++runs_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) {
      finished_[i] = true;
      actions_[i]->stop();
    }
  }
  ActionInterval::stop();
}

void Spawn::update(float t) {
  if (!target_) return;
  const unsigned run = runs_;
  const double time = t == 1.0f ? total_ : t * total_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* child = actions_[i].get();
    const double span = child->getDuration();
    // Children that tie for the longest all receive the overshoot. With durations 1 and 2 at t =
    // 1.1, the shorter one finishes at 1 and the longer one gets 1.1.
    const bool longest = span >= total_;
    if (span <= 0 || (time + kTimeTolerance >= span && !(longest && t > 1.0f))) {
      child->update(1.0f);
      if (run != runs_) return;
      finished_[i] = true;
      child->stop();
      continue;
    }
    child->update(static_cast<float>(time / span));
    // Needed here although Sequence has no such test after its partial update: this loop goes on
    // to the siblings, while Sequence returns at once.
    if (run != runs_) return;
  }
}

Spawn* Spawn::clone() const { return create(clones(actions_)); }

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  if (!reverses(actions_, reversed)) {
    log("Spawn::reverse: a child has no reverse");
    return nullptr;
  }
  return create(reversed);
}

// --- Repeat ----------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action || times == 0) {
    log("Repeat::create: %s", action ? "the count is zero" : "the action is null");
    return nullptr;
  }
  return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  inner_ = action;
  times_ = times;
  // A zero count never gets here through create, which refuses it together with a null action.
  total_ = static_cast<double>(action->getDuration()) * times;
  return initWithDuration(static_cast<float>(total_));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  ++runs_;
  completed_ = 0;
  innerStarted_ = false;
}

void Repeat::stop() {
  ++runs_;
  if (innerStarted_) {
    innerStarted_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!target_) return;
  const unsigned run = runs_;
  const double span = inner_->getDuration();
  const double time = t == 1.0f ? total_ : t * total_;
  // An inner action of 0.5 seconds run 4 times has total 2. At t = 0.8 the time is 1.6, so any of
  // the first three rounds still open are completed and the fourth gets (1.6 - 1.5) / 0.5 = 0.2.
  while (completed_ < times_) {
    if (!innerStarted_) {
      innerStarted_ = true;
      inner_->startWithTarget(target_);
    }
    const double start = span * completed_;
    const bool last = completed_ + 1 == times_;
    // With a zero span the time test is skipped, so all the rounds run within a single update: an
    // instant call-back repeated 3 times fires 3 times in that frame.
    if (span <= 0 || (time + kTimeTolerance >= start + span && !(last && t > 1.0f))) {
      inner_->update(1.0f);
      if (run != runs_) return;
      innerStarted_ = false;
      inner_->stop();
      ++completed_;
      continue;
    }
    float local = static_cast<float>((time - start) / span);
    if (completed_ > 0 || t >= 0.0f) local = std::max(local, 0.0f);
    inner_->update(local);
    return;
  }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
  FiniteTimeAction* reversed = inner_->reverse();
  return reversed ? create(reversed, times_) : nullptr;
}

// --- RepeatForever ---------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (!action) {
    log("RepeatForever::create: the action is null");
    return nullptr;
  }
  return createAutoreleased<RepeatForever>(action);
}

// Takes an ActionInterval because step needs the elapsed time and the duration to work out what is
// left over.
bool RepeatForever::init(ActionInterval* action) {
  inner_ = action;
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  ++runs_;
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  ++runs_;
  // Comes before the base class stop and depends on target_, so an action that is not running does
  // not stop its inner action.
  if (target_) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  const unsigned run = runs_;
  inner_->step(dt);
  if (run != runs_) return;
  while (inner_->isDone()) {
    // The time past the end of this round belongs to the next one, in the same frame.
    float carried = std::max(0.0f, inner_->getElapsed() - inner_->getDuration());
    // The leftover is measured on the finished round, before this restart: elapsed 0.65 in a round
    // of 0.5 carries 0.15 over.
    inner_->stop();
    inner_->startWithTarget(target_);
    if (inner_->getDuration() <= 0) return;  // a zero-length round repeats once per frame, never endlessly
    inner_->step(carried);
    if (run != runs_) return;
  }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* reversed = inner_->reverse();
  return reversed ? create(reversed) : nullptr;
}

// --- Speed -----------------------------------------------------------------------------------------

Speed* Speed::create(Action* action, float speed) {
  if (!action || speed < 0) {
    log("Speed::create: %s", action ? "the speed is negative" : "the action is null");
    return nullptr;
  }
  return createAutoreleased<Speed>(action, speed);
}

bool Speed::init(Action* action, float speed) {
  inner_ = action;
  speed_ = speed;
  return true;
}

void Speed::setSpeed(float speed) {
  if (speed < 0) {
    log("Speed::setSpeed: the speed is negative (%g)", speed);
    return;
  }
  speed_ = speed;
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  if (target_) inner_->stop();
  Action::stop();
}

void Speed::step(float dt) {
  // Scales only this frame's time, so a new speed counts from the next step and leaves progress
  // already made unchanged. Nested Speeds multiply: 2 around 0.5 runs at normal pace. Nothing
  // follows the call, so no run count is needed.
  if (target_) inner_->step(dt * speed_);
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

// Keeps the speed and reverses only the inner action; null when that has no reverse.
Speed* Speed::reverse() const {
  Action* reversed = inner_->reverse();
  return reversed ? create(reversed, speed_) : nullptr;
}

}  // namespace whisk
