// TouchInput: turns a host's raw finger events (id, position in design coordinates) into Touch objects
// and touch events for the dispatcher. One Touch object lives from a finger's began to its end.
// Hosts and the automation driver feed it; nothing else should create touch events.
#pragma once

#include <map>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"

namespace whisk {

class EventDispatcher;

class TouchInput {
 public:
  static constexpr int MAX_TOUCHES = 10;

  explicit TouchInput(EventDispatcher* dispatcher) : dispatcher_(dispatcher) {}

  void began(int id, const Vec2& location);
  void moved(int id, const Vec2& location);
  void ended(int id, const Vec2& location);
  void cancelled(int id, const Vec2& location);
  // Cancels every finger still down (the app went to the background, the scene changed hands).
  void cancelAll();
  size_t activeTouchCount() const { return touches_.size(); }

 private:
  void finish(int id, const Vec2& location, bool cancel);
  EventDispatcher* dispatcher_;
  std::map<int, RefPtr<Touch>> touches_;
};

}  // namespace whisk
