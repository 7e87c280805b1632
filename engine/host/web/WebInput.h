// WebInput: the page's events as the game hears them through HostEvents.
// - the mouse is one finger (id 0): pressed on the canvas, followed over the whole window until released,
//   so a drag that leaves the canvas still ends;
// - touches are fingers (ids from 2, as the desktop numbers them), the browser's own scrolling, zooming
//   and emulated mouse events held back while the game has them;
// - Escape and Backspace are KeyCode::back;
// - the device's motion sensor (devicemotion) tilts the device once it has given a reading; until then,
//   and on a computer, the arrow keys do (KeyTilt) and Home levels it;
// - the page hidden (another tab, the phone's home button, a locked screen) sends the game to the
//   background; shown again, it comes back;
// - a window resize or rotation fits the canvas again and moves the frame (the game keeps its shape).
// Positions go CSS pixels → canvas pixels (WebCanvas) → design coordinates (the director).
// Depends on: emscripten's html5.h, HostEvents, the director. Does not: run the frame loop.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "engine/events/Event.h"
#include "engine/host/KeyTilt.h"
#include "engine/math/Vec2.h"

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenDeviceMotionEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenUiEvent;

namespace whisk {

class HostEvents;
class WebCanvas;

class WebInput {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kFirstTouchFinger = 2;

  WebInput(WebCanvas& canvas, HostEvents& events) : canvas_(canvas), events_(events) {}
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Registers the page's callbacks; the destructor removes them.
  void listen();
  // Sends the latest sensor reading once per frame.
  void flushSensor();
  // Whether the canvas was resized since the last call (the host draws again even in the background).
  bool takeRedraw() { return std::exchange(redraw_, false); }
  bool hasMotionSensor() const { return motionSensor_; }

  // The page's callbacks (html5.h); public for the C callbacks only.
  bool mouse(int type, const EmscriptenMouseEvent& event);
  bool touch(int type, const EmscriptenTouchEvent& event);
  bool keyboard(int type, const EmscriptenKeyboardEvent& event);
  bool motion(const EmscriptenDeviceMotionEvent& event);
  bool visibility(const EmscriptenVisibilityChangeEvent& event);
  bool resize();

 private:
  Vec2 designFromPixel(const Vec2& pixel) const;
  void background();
  void setCallbacks(bool on);

  WebCanvas& canvas_;
  HostEvents& events_;
  bool listening_ = false;
  bool mouseDown_ = false;
  std::map<long, int> fingers_;  // the browser's touch identifier -> the game's finger
  int nextFinger_ = kFirstTouchFinger;
  bool motionSensor_ = false;
  std::optional<Acceleration> pendingReading_;
  KeyTilt tilt_;
  bool redraw_ = false;
};

}  // namespace whisk
