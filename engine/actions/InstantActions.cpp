/*
 * Actions that do all their work in one update call and ignore the progress passed in, so each
 * extra call would act again. Settings are stored by init and handed on by clone. A reverse is
 * either the opposite action, as with Show, Hide and the flips, or the same one again, as with the
 * toggle and the call-backs; Place and RemoveSelf define none here.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace whisk {
namespace {

// The flip actions' one way to reach a node's mirror flags; logs the first miss of each action.
Flippable* flippableOf(Node* target, bool& warned, const char* action) {
  // A cast across to an interface that Node itself need not implement; it gives null when the
  // node's real class lacks it. The target must not be null, since the log line below asks for its
  // name.
  auto* flippable = dynamic_cast<Flippable*>(target);
  if (!flippable && !warned) {
    warned = true;
    log("%s: the node '%s' cannot be flipped (it is not a picture node)", action, target->getName().c_str());
  }
  return flippable;
}

}  // namespace

// --- visibility ------------------------------------------------------------------------------------

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) { target_->setVisible(true); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) { target_->setVisible(false); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float) { target_->setVisible(!target_->isVisible()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// A second toggle restores the visibility the first one found, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

// --- place -----------------------------------------------------------------------------------------

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
  position_ = position;
  return true;
}

void Place::update(float) { target_->setPosition(position_); }
Place* Place::clone() const { return create(position_); }

// --- flips -----------------------------------------------------------------------------------------

FlipX* FlipX::create(bool flipped) { return createAutoreleased<FlipX>(flipped); }

bool FlipX::init(bool flipped) {
  flipped_ = flipped;
  return true;
}

void FlipX::update(float) {
  if (Flippable* flippable = flippableOf(target_, warned_, "FlipX")) flippable->setFlippedX(flipped_);
}

FlipX* FlipX::clone() const { return create(flipped_); }
// Sets the opposite of this action's flag, not the state the node had before: reversing
// FlipX(true) on a node that was already mirrored leaves it unmirrored.
FlipX* FlipX::reverse() const { return create(!flipped_); }

FlipY* FlipY::create(bool flipped) { return createAutoreleased<FlipY>(flipped); }

bool FlipY::init(bool flipped) {
  flipped_ = flipped;
  return true;
}

void FlipY::update(float) {
  if (Flippable* flippable = flippableOf(target_, warned_, "FlipY")) flippable->setFlippedY(flipped_);
}

FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }

// --- call-backs ------------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) {
  // Calling an empty std::function throws, and update calls it without a test, so it is refused
  // here; init does not check.
  if (!function) {
    log("CallFunc::create: the function is empty");
    return nullptr;
  }
  return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
  function_ = std::move(function);
  return true;
}

void CallFunc::update(float) { function_(); }
CallFunc* CallFunc::clone() const { return create(function_); }
// The same call again, not an undo. Returning null instead would make the reverse of a whole
// Sequence or Spawn containing it fail.
CallFunc* CallFunc::reverse() const { return create(function_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  if (!function) {
    log("CallFuncN::create: the function is empty");
    return nullptr;
  }
  return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
  function_ = std::move(function);
  return true;
}

// The node is passed at call time, so one function can serve clones running on different nodes.
void CallFuncN::update(float) { function_(target_); }
CallFuncN* CallFuncN::clone() const { return create(function_); }
CallFuncN* CallFuncN::reverse() const { return create(function_); }

// --- removal ---------------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
  cleanup_ = cleanup;
  return true;
}

// This can stop the enclosing composite from inside the call; Sequence and Spawn notice it by
// their run count once update returns.
void RemoveSelf::update(float) { target_->removeFromParentAndCleanup(cleanup_); }
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace whisk
