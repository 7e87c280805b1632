// DesktopInput: turns the desktop window's SDL events into what the game hears through HostEvents.
// - the mouse is one finger (id 0); a touch screen gives real fingers (ids from 2);
// - Ctrl + mouse press makes a two-finger gesture: fingers at the press point ± 50 points; moving the
//   mouse moves the right finger and mirrors the left one around the press point (spread = pinch out,
//   circle = turn);
// - Escape, Backspace and the Android back key are KeyCode::back; F11 toggles full screen;
// - a real accelerometer (SDL sensors) tilts the device; without one each arrow-key press tilts it a
//   quarter g further that way (up to 1 g) and Home levels it;
// - minimising or losing focus sends the app to the background; restoring or regaining focus brings it back.
// Window points become design coordinates through the window's pixel density and the director's design
// resolution, so HiDPI screens and letterboxing land a click where it was made.
// Depends on: SDL2 events and sensors, HostWindow, HostEvents, the director. Does not: run the frame loop.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <utility>

#include "engine/events/Event.h"
#include "engine/host/KeyTilt.h"
#include "engine/math/Vec2.h"

namespace whisk {

class HostEvents;
class HostWindow;

class DesktopInput {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kMirrorFinger = 1;
  static constexpr int kFirstTouchFinger = 2;
  static constexpr float kPinchHalfSpan = 50.0f;  // window points
  static constexpr double kTiltStep = KeyTilt::kStep;  // g per arrow press

  DesktopInput(HostWindow& window, HostEvents& events) : window_(window), events_(events) {}

  void openAccelerometer();
  void closeAccelerometer();
  // Returns false when the app should quit.
  bool handle(const SDL_Event& event);
  // Sends the latest sensor reading once per frame.
  void flushSensor();
  // Whether the window was uncovered or resized since the last call: the host draws it again even while
  // the game is paused in the background.
  bool takeRedraw() { return std::exchange(redraw_, false); }

 private:
  Vec2 designFromWindow(float x, float y) const;
  Vec2 designFromNormalised(float x, float y) const;
  void mouse(const SDL_Event& event);
  void keyboard(const SDL_KeyboardEvent& key);
  void window(const SDL_WindowEvent& event);
  void background();
  void sendTilt();

  HostWindow& window_;
  HostEvents& events_;
  bool mouseDown_ = false;
  std::optional<Vec2> pinchCentre_;  // window points, while a Ctrl gesture runs
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = kFirstTouchFinger;
  SDL_Sensor* accelerometer_ = nullptr;
  std::optional<Acceleration> pendingReading_;
  KeyTilt tilt_;
  bool redraw_ = false;
};

}  // namespace whisk
