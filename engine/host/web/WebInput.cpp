#include "engine/host/web/WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/DeviceMotion.h"
#include "engine/host/HostEvents.h"
#include "engine/host/web/WebCanvas.h"

namespace whisk {

namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

double seconds() { return emscripten_get_now() / 1000.0; }

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

EventKeyboard::KeyCode engineKey(const char* key) {
  if (same(key, "Escape") || same(key, "Backspace") || same(key, "GoBack")) return EventKeyboard::KeyCode::back;
  if (same(key, "Enter")) return EventKeyboard::KeyCode::enter;
  if (same(key, " ")) return EventKeyboard::KeyCode::space;
  if (same(key, "Tab")) return EventKeyboard::KeyCode::tab;
  if (same(key, "ArrowLeft")) return EventKeyboard::KeyCode::leftArrow;
  if (same(key, "ArrowRight")) return EventKeyboard::KeyCode::rightArrow;
  if (same(key, "ArrowUp")) return EventKeyboard::KeyCode::upArrow;
  if (same(key, "ArrowDown")) return EventKeyboard::KeyCode::downArrow;
  return EventKeyboard::KeyCode::other;
}

std::optional<KeyTilt::Key> tiltKey(const char* key) {
  if (same(key, "ArrowLeft")) return KeyTilt::Key::left;
  if (same(key, "ArrowRight")) return KeyTilt::Key::right;
  if (same(key, "ArrowUp")) return KeyTilt::Key::up;
  if (same(key, "ArrowDown")) return KeyTilt::Key::down;
  if (same(key, "Home")) return KeyTilt::Key::level;
  return std::nullopt;
}

WebInput* self(void* data) { return static_cast<WebInput*>(data); }

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) { return self(data)->mouse(type, *event); }
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) { return self(data)->touch(type, *event); }
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* data) { return self(data)->keyboard(type, *event); }
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* event, void* data) { return self(data)->motion(*event); }
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  return self(data)->visibility(*event);
}
EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data) { return self(data)->resize(); }

}  // namespace

WebInput::~WebInput() {
  if (listening_) setCallbacks(false);
}

void WebInput::listen() {
  setCallbacks(true);
  listening_ = true;
}

void WebInput::setCallbacks(bool on) {
  void* data = on ? this : nullptr;
  // The mouse is pressed on the canvas and followed over the whole window; touches stay with the canvas.
  emscripten_set_mousedown_callback(WebCanvas::kSelector, data, false, on ? onMouse : nullptr);
  emscripten_set_mousemove_callback(kWindow, data, false, on ? onMouse : nullptr);
  emscripten_set_mouseup_callback(kWindow, data, false, on ? onMouse : nullptr);
  emscripten_set_touchstart_callback(WebCanvas::kSelector, data, false, on ? onTouch : nullptr);
  emscripten_set_touchmove_callback(WebCanvas::kSelector, data, false, on ? onTouch : nullptr);
  emscripten_set_touchend_callback(WebCanvas::kSelector, data, false, on ? onTouch : nullptr);
  emscripten_set_touchcancel_callback(WebCanvas::kSelector, data, false, on ? onTouch : nullptr);
  emscripten_set_keydown_callback(kWindow, data, false, on ? onKey : nullptr);
  emscripten_set_keyup_callback(kWindow, data, false, on ? onKey : nullptr);
  // A phone without the sensor, or a browser that refuses it, just never calls.
  emscripten_set_devicemotion_callback(data, false, on ? onMotion : nullptr);
  emscripten_set_visibilitychange_callback(data, false, on ? onVisibility : nullptr);
  emscripten_set_resize_callback(kWindow, data, false, on ? onResize : nullptr);
}

Vec2 WebInput::designFromPixel(const Vec2& pixel) const { return Director::getInstance()->convertSurfaceToDesign(pixel); }

bool WebInput::mouse(int type, const EmscriptenMouseEvent& event) {
  if (event.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;  // the main button only
  Vec2 at = designFromPixel(canvas_.pixelFromClient(event.clientX, event.clientY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (mouseDown_) return true;
      mouseDown_ = true;
      events_.fingerDown(kMouseFinger, at);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (!mouseDown_) return false;
      // A release outside the window is not seen; the buttons held tell it.
      if ((event.buttons & 1) == 0) {
        mouseDown_ = false;
        events_.fingerUp(kMouseFinger, at);
        return false;
      }
      events_.fingerMove(kMouseFinger, at);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (!mouseDown_) return false;
      mouseDown_ = false;
      events_.fingerUp(kMouseFinger, at);
      return true;
    default: return false;
  }
}

bool WebInput::touch(int type, const EmscriptenTouchEvent& event) {
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& point = event.touches[i];
    if (!point.isChanged) continue;
    Vec2 at = designFromPixel(canvas_.pixelFromTarget(point.targetX, point.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      int id = nextFinger_++;
      fingers_[point.identifier] = id;
      events_.fingerDown(id, at);
      continue;
    }
    auto it = fingers_.find(point.identifier);
    if (it == fingers_.end()) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      events_.fingerMove(it->second, at);
    } else {
      // A cancelled touch (the browser took it for a gesture of its own) ends where it was.
      events_.fingerUp(it->second, at);
      fingers_.erase(it);
      if (fingers_.empty()) nextFinger_ = kFirstTouchFinger;
    }
  }
  return true;  // no scrolling, zooming or emulated mouse events over the game
}

bool WebInput::keyboard(int type, const EmscriptenKeyboardEvent& event) {
  bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (event.ctrlKey || event.altKey || event.metaKey) return false;  // the browser's own shortcuts
  EventKeyboard::KeyCode code = engineKey(event.key);
  std::optional<KeyTilt::Key> tilt = tiltKey(event.key);
  if (pressed && !event.repeat && !motionSensor_ && tilt && tilt_.press(*tilt)) {
    events_.acceleration(tilt_.reading(seconds()));
  }
  if (!event.repeat) events_.key(code, pressed);
  // Keys the game uses do not also scroll the page or go back in the history.
  return code != EventKeyboard::KeyCode::other || tilt.has_value();
}

bool WebInput::motion(const EmscriptenDeviceMotionEvent& event) {
  // Emscripten 3.1.6 never fills in supportedFields; a reading the browser does not have arrives as NaN
  // (a missing value) or 0 (a null one), so the values themselves tell.
  double x = event.accelerationIncludingGravityX, y = event.accelerationIncludingGravityY,
         z = event.accelerationIncludingGravityZ;
  if (std::isnan(x) || std::isnan(y) || std::isnan(z)) return false;
  // Computers without the sensor may still send the event, with nothing in it.
  if (x == 0 && y == 0 && z == 0) return false;
  if (!motionSensor_) log("WebInput: the device's motion sensor tilts the game (the arrow keys no longer do)");
  motionSensor_ = true;
  pendingReading_ = gravityFromDevicePush(x, y, z, seconds());
  return false;
}

void WebInput::flushSensor() {
  if (pendingReading_) events_.acceleration(*pendingReading_);
  pendingReading_.reset();
}

void WebInput::background() {
  // As on the desktop: the game's fingers are cancelled and a press the page will not see end is forgotten.
  events_.enterBackground();
  mouseDown_ = false;
  fingers_.clear();
  nextFinger_ = kFirstTouchFinger;
}

bool WebInput::visibility(const EmscriptenVisibilityChangeEvent& event) {
  if (event.hidden) {
    background();
  } else {
    events_.enterForeground();
  }
  return false;
}

bool WebInput::resize() {
  canvas_.fit();
  Director::getInstance()->setFramePlacement(canvas_.pixelSize(), canvas_.frameRect());
  redraw_ = true;
  return false;
}

}  // namespace whisk
