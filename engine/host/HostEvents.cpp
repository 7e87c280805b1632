/*
 * Filters the host's fingers through the multi-touch switch and passes them to the director's
 * touch input, while keys and tilts go straight to its dispatcher. Two flags turn background,
 * foreground and terminate calls into single transitions. Both leaving for the background and
 * terminating cancel the fingers before the delegate hears of it.
 */
#include "engine/host/HostEvents.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/Application.h"
#include "engine/host/HostServices.h"

namespace whisk {

bool HostEvents::passes(int id) const {
  // With the switch off and finger 3 recorded, finger 5 is refused; with none recorded any id
  // passes, and the touch input drops those it doesn't know.
  return services_.isMultiTouchEnabled() || !firstFinger_ || *firstFinger_ == id;
}

void HostEvents::fingerDown(int id, const Vec2& location) {
  if (!services_.isMultiTouchEnabled()) {
    if (firstFinger_) return;
    firstFinger_ = id;
  }
  Director::getInstance()->getTouchInput().began(id, location);
}

void HostEvents::fingerMove(int id, const Vec2& location) {
  if (passes(id)) Director::getInstance()->getTouchInput().moved(id, location);
}

void HostEvents::fingerUp(int id, const Vec2& location) {
  if (!passes(id)) return;
  // An empty optional never equals an id, so this clears only the recorded finger, and the next
  // one down can take its place.
  if (firstFinger_ == id) firstFinger_.reset();
  Director::getInstance()->getTouchInput().ended(id, location);
}

void HostEvents::cancelFingers() {
  firstFinger_.reset();
  Director::getInstance()->getTouchInput().cancelAll();
}

void HostEvents::key(EventKeyboard::KeyCode code, bool pressed) {
  EventKeyboard event(code, pressed);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void HostEvents::backKey() {
  key(EventKeyboard::KeyCode::back, true);
  key(EventKeyboard::KeyCode::back, false);
}

void HostEvents::acceleration(const Acceleration& reading) {
  EventAcceleration event(reading);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void HostEvents::enterBackground() {
  if (background_) return;
  // Set before the calls below, so a nested call returns at once.
  background_ = true;
  cancelFingers();
  Director::getInstance()->stopAnimation();
  application_.applicationDidEnterBackground();
}

void HostEvents::enterForeground() {
  if (!background_) return;
  background_ = false;
  // The loop is started before the delegate is told, the reverse of nothing but the flag order
  // above: the delegate may already count on it.
  Director::getInstance()->startAnimation();
  application_.applicationWillEnterForeground();
}

void HostEvents::terminate() {
  if (terminated_) return;
  terminated_ = true;
  cancelFingers();
  application_.applicationWillTerminate();
}

}  // namespace whisk
