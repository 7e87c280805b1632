/*
 * Supplies the create factories for touches and listeners, each handing its arguments to
 * createAutoreleased, and the one listener init that can refuse on more than a missing call-back.
 */
#include "engine/events/EventListener.h"

#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace whisk {

Touch* Touch::create(int id, const Vec2& location) { return createAutoreleased<Touch>(id, location); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  return createAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

EventListenerAcceleration* EventListenerAcceleration::create(Handler handler) {
  return createAutoreleased<EventListenerAcceleration>(std::move(handler));
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Handler handler) {
  return createAutoreleased<EventListenerCustom>(eventName, std::move(handler));
}

// The constructor leaves the listener id empty, so the event name stored here is what groups this
// listener with others. Both checks run before anything is stored, so a refused listener keeps its
// empty id.
bool EventListenerCustom::init(const std::string& eventName, Handler handler) {
  if (eventName.empty() || !handler) {
    log("EventListenerCustom: a custom listener needs an event name and a call-back");
    return false;
  }
  setListenerId(eventName);
  onEvent = std::move(handler);
  return true;
}

}  // namespace whisk
