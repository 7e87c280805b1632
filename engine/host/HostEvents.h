// HostEvents: what every host feeds the application — fingers, the back key, accelerometer readings and
// the background/foreground pair — in one place, so the desktop window and the automation script reach
// the game by exactly the same path.
// Fingers are in design coordinates; while the host services' multi-touch switch is off only the first
// finger down is passed on (the phone's single-touch view does the same). Going to the background cancels
// the fingers, stops the director's frame loop and tells the delegate; the foreground restarts the loop
// and tells the delegate. Repeated calls in the same state do nothing. The end of the session is told once.
// Depends on: the director, events, HostServices, Application. Does not: know about SDL or scripts.
#pragma once

#include <optional>

#include "engine/events/Event.h"
#include "engine/math/Vec2.h"

namespace whisk {

class Application;
class HostServices;

class HostEvents {
 public:
  HostEvents(Application& application, HostServices& services) : application_(application), services_(services) {}

  void fingerDown(int id, const Vec2& location);
  void fingerMove(int id, const Vec2& location);
  void fingerUp(int id, const Vec2& location);
  void cancelFingers();

  // A press and a release of KeyCode::back.
  void backKey();
  void key(EventKeyboard::KeyCode code, bool pressed);
  void acceleration(const Acceleration& reading);

  void enterBackground();
  void enterForeground();
  bool isInBackground() const { return background_; }
  // The session ends (the window closed, the game quit): the delegate is told once, however it ended.
  void terminate();

 private:
  bool passes(int id) const;

  Application& application_;
  HostServices& services_;
  std::optional<int> firstFinger_;  // while multi-touch is off: the one finger passed on
  bool background_ = false;
  bool terminated_ = false;
};

}  // namespace whisk
