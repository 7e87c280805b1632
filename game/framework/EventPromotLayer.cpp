/*
 * Restarts a repeating timer on each touch and runs the callback when it elapses. A static list of
 * callback addresses decides which watcher may fire. Timing begins once the transition in has
 * finished; leaving stops it and takes the watcher off the list.
 */
#include "game/framework/EventPromotLayer.h"

#include <algorithm>

using namespace whisk;

namespace {
const char* const kIdleKey = "idlePromot";
}

std::vector<const std::function<void()>*>& EventPromotLayer::registeredCallbacks() {
  static std::vector<const std::function<void()>*> callbacks;
  return callbacks;
}

EventPromotLayer* EventPromotLayer::create() { return createAutoreleased<EventPromotLayer>(); }

bool EventPromotLayer::init() { return EventLayer::init({0, 0, 0, 0}, false); }

EventPromotLayer::~EventPromotLayer() { unregister(); }

void EventPromotLayer::setTime(float seconds) {
  if (seconds > 0) idleTime_ = seconds;
}

void EventPromotLayer::setCallbakc(std::function<void()> callback) {
  callback_ = std::move(callback);
  // The member's address identifies this watcher, so it must leave the list before the layer is
  // destroyed.
  registeredCallbacks().push_back(&callback_);
}

void EventPromotLayer::onEnterTransitionDidFinish() {
  EventLayer::onEnterTransitionDidFinish();
  restartTimer();
}

void EventPromotLayer::onExitTransitionDidStart() {
  EventLayer::onExitTransitionDidStart();
  unschedule(kIdleKey);
  unregister();
}

void EventPromotLayer::restartTimer() {
  unschedule(kIdleKey);
  schedule([this](float dt) { idle(dt); }, idleTime_, kIdleKey);
}

void EventPromotLayer::idle(float) {
  auto& callbacks = registeredCallbacks();
  if (callbacks.empty() || !callback_ || callbacks.back() != &callback_) return;
  std::function<void()> call = callback_;  // the callback may remove this layer
  call();
}

void EventPromotLayer::unregister() {
  auto& callbacks = registeredCallbacks();
  // Removes every entry with this address, so registering or unregistering twice leaves nothing
  // behind.
  callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), &callback_), callbacks.end());
}
