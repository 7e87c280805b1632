/*
 * Keeps the fingers that are down in a map by id and dispatches one single-touch event for each
 * accepted call. Ends and cancels share finish. Moves and ends of an unknown id are dropped, so a
 * finger refused at the limit stays silent until it begins again.
 */
#include "engine/events/TouchInput.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"

namespace whisk {

void TouchInput::began(int id, const Vec2& location) {
  if (touches_.count(id)) {
    // A host that lost an "up" (focus change mid-drag): end the old finger first.
    finish(id, touches_[id]->getLocation(), true);
  }
  // Checked after the repeated id gave up its slot: with ten fingers down, a second began for one
  // of them leaves nine and is accepted.
  if (touches_.size() >= MAX_TOUCHES) {
    log("TouchInput: more than %d fingers; touch %d ignored", MAX_TOUCHES, id);
    return;
  }
  RefPtr<Touch> touch(Touch::create(id, location));
  touches_[id] = touch;
  EventTouch event(TouchPhase::began, {touch.get()});
  dispatcher_->dispatchEvent(&event);
}

void TouchInput::moved(int id, const Vec2& location) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  RefPtr<Touch> touch = it->second;
  touch->moveTo(location);
  EventTouch event(TouchPhase::moved, {touch.get()});
  dispatcher_->dispatchEvent(&event);
}

void TouchInput::ended(int id, const Vec2& location) { finish(id, location, false); }

void TouchInput::cancelled(int id, const Vec2& location) { finish(id, location, true); }

void TouchInput::finish(int id, const Vec2& location, bool cancel) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  RefPtr<Touch> touch = it->second;
  // Erased before the dispatch, so listeners no longer see this finger counted; the local RefPtr
  // keeps the Touch alive until the event is done.
  touches_.erase(it);
  touch->moveTo(location);
  EventTouch event(cancel ? TouchPhase::cancelled : TouchPhase::ended, {touch.get()});
  dispatcher_->dispatchEvent(&event);
}

void TouchInput::cancelAll() {
  // Starts again from begin() each round, because finish erases the entry and would invalidate a
  // kept iterator.
  while (!touches_.empty()) {
    auto it = touches_.begin();
    finish(it->first, it->second->getLocation(), true);
  }
}

}  // namespace whisk
