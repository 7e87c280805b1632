/*
 * Translates SDL events into calls on HostEvents, converting positions to design coordinates on
 * the way. handle() passes mouse, key and window events to their own methods and tracks touch
 * fingers itself. A sensor reading takes a slower path: handle() only stores it, and flushSensor()
 * sends it when the frame loop asks. Press state is kept between events, so a move or release
 * counts only after its press, and background() forgets that state.
 */
#include "engine/host/sdl/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/host/DeviceMotion.h"
#include "engine/host/HostEvents.h"
#include "engine/host/sdl/HostWindow.h"

namespace whisk {

namespace {

// Keys without a case still reach the game, as KeyCode::other.
EventKeyboard::KeyCode engineKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return EventKeyboard::KeyCode::back;
    case SDLK_RETURN: return EventKeyboard::KeyCode::enter;
    case SDLK_SPACE: return EventKeyboard::KeyCode::space;
    case SDLK_TAB: return EventKeyboard::KeyCode::tab;
    case SDLK_LEFT: return EventKeyboard::KeyCode::leftArrow;
    case SDLK_RIGHT: return EventKeyboard::KeyCode::rightArrow;
    case SDLK_UP: return EventKeyboard::KeyCode::upArrow;
    case SDLK_DOWN: return EventKeyboard::KeyCode::downArrow;
    case SDLK_F11: return EventKeyboard::KeyCode::f11;
    default: return EventKeyboard::KeyCode::other;
  }
}

}  // namespace

// SDL gives mouse positions in window points while the director expects surface pixels: at density
// 2, point (100, 40) is pixel (200, 80).
Vec2 DesktopInput::designFromWindow(float x, float y) const {
  float density = window_.pixelDensity();
  return Director::getInstance()->convertSurfaceToDesign({x * density, y * density});
}

// SDL touch positions are fractions of the window, so the pixel size scales them and density plays
// no part: x = 0.5 on a surface 1920 wide is pixel 960.
Vec2 DesktopInput::designFromNormalised(float x, float y) const {
  Size pixels = window_.drawableSize();
  return Director::getInstance()->convertSurfaceToDesign({x * pixels.width, y * pixels.height});
}

// The first accelerometer that opens is used; one that fails to open is passed over. If none
// opens, accelerometer_ stays null, which is what lets keyboard() tilt with the arrow keys.
void DesktopInput::openAccelerometer() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      if (accelerometer_) return;
    }
  }
}

void DesktopInput::closeAccelerometer() {
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
}

void DesktopInput::sendTilt() {
  events_.acceleration(tilt_.reading(double(SDL_GetTicks64()) / 1000.0));
}

// Several readings between two frames collapse into the last one, and a frame without a new
// reading sends nothing.
void DesktopInput::flushSensor() {
  if (pendingReading_) events_.acceleration(*pendingReading_);
  pendingReading_.reset();
}

void DesktopInput::mouse(const SDL_Event& event) {
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
    mouseDown_ = true;
    Vec2 at(float(event.button.x), float(event.button.y));
    // Ctrl is read only at the press, so letting go of it later does not end the gesture.
    if (SDL_GetModState() & KMOD_CTRL) {
      pinchCentre_ = at;
      // A press at (300, 200) puts the mirror finger at (250, 200) and the mouse finger at (350,
      // 200).
      events_.fingerDown(kMirrorFinger, designFromWindow(at.x - kPinchHalfSpan, at.y));
      events_.fingerDown(kMouseFinger, designFromWindow(at.x + kPinchHalfSpan, at.y));
    } else {
      events_.fingerDown(kMouseFinger, designFromWindow(at.x, at.y));
    }
    return;
  }
  // Plain hovering ends here, and so does the release of a press that background() has forgotten.
  if (!mouseDown_) return;
  Vec2 at = event.type == SDL_MOUSEMOTION ? Vec2(float(event.motion.x), float(event.motion.y))
                                          : Vec2(float(event.button.x), float(event.button.y));
  Vec2 finger = at, mirror;
  if (pinchCentre_) {
    // The mouse drags the right finger; the left one is its mirror image around the press point.
    finger = at + Vec2(kPinchHalfSpan, 0);
    // With the press at (300, 200) and the mouse now at (320, 200), the right finger is at (370,
    // 200) and the mirror at (230, 200): the spread grows from 100 to 140.
    mirror = *pinchCentre_ * 2.0f - finger;
  }
  bool up = event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT;
  if (event.type == SDL_MOUSEMOTION) {
    events_.fingerMove(kMouseFinger, designFromWindow(finger.x, finger.y));
    if (pinchCentre_) events_.fingerMove(kMirrorFinger, designFromWindow(mirror.x, mirror.y));
  } else if (up) {
    mouseDown_ = false;
    events_.fingerUp(kMouseFinger, designFromWindow(finger.x, finger.y));
    if (pinchCentre_) events_.fingerUp(kMirrorFinger, designFromWindow(mirror.x, mirror.y));
    // Reset last, because the lift of the mirror finger above still depends on it.
    pinchCentre_.reset();
  }
}

void DesktopInput::keyboard(const SDL_KeyboardEvent& key) {
  bool pressed = key.type == SDL_KEYDOWN;
  SDL_Keycode code = key.keysym.sym;
  // Auto-repeat is ignored, so holding a key neither flips full screen back and forth nor keeps
  // adding tilt.
  if (pressed && !key.repeat) {
    if (code == SDLK_F11) window_.toggleFullscreen();
    if (!accelerometer_) {
      std::optional<KeyTilt::Key> tilt;
      if (code == SDLK_LEFT) tilt = KeyTilt::Key::left;
      if (code == SDLK_RIGHT) tilt = KeyTilt::Key::right;
      if (code == SDLK_UP) tilt = KeyTilt::Key::up;
      if (code == SDLK_DOWN) tilt = KeyTilt::Key::down;
      if (code == SDLK_HOME) tilt = KeyTilt::Key::level;
      if (tilt && tilt_.press(*tilt)) sendTilt();
    }
  }
  // F11 and the arrows are sent on as keys too, even when they have already changed the window or
  // the tilt.
  if (!key.repeat) events_.key(engineKey(code), pressed);
}

void DesktopInput::background() {
  // The game's fingers are cancelled; a button released while the window is away never comes back, so
  // without forgetting it here the next click would be taken for that old press still held.
  events_.enterBackground();
  mouseDown_ = false;
  pinchCentre_.reset();
  // A finger still on the screen is unknown from now on: handle() drops its moves and its lift
  // until it touches again.
  fingers_.clear();
  nextFinger_ = kFirstTouchFinger;
}

void DesktopInput::window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Director::getInstance()->setFramePlacement(window_.drawableSize(), window_.frameRect());
      // Matters while the game is paused, when the loop draws only if takeRedraw() says so.
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      background();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      events_.enterForeground();
      break;
    default: break;
  }
}

bool DesktopInput::handle(const SDL_Event& event) {
  switch (event.type) {
    // The loop still hands over the events left in the queue before it stops.
    case SDL_QUIT: return false;
    case SDL_APP_WILLENTERBACKGROUND: background(); break;
    case SDL_APP_DIDENTERFOREGROUND: events_.enterForeground(); break;
    case SDL_WINDOWEVENT: window(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyboard(event.key); break;
    // Motion and button events have `which` at the same place in the union, so event.button can
    // read it for all three.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      // Touches also arrive as synthetic mouse events; the finger events below carry them.
      if (event.button.which != SDL_TOUCH_MOUSEID) mouse(event);
      break;
    case SDL_FINGERDOWN: {
      // Ids only grow while a finger is down, so two live fingers never share one: with 2 and 3
      // down, lifting 2 and touching again gives 4. Counting restarts at 2 once all are lifted.
      int id = nextFinger_++;
      fingers_[event.tfinger.fingerId] = id;
      events_.fingerDown(id, designFromNormalised(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = fingers_.find(event.tfinger.fingerId);
      if (it == fingers_.end()) break;
      Vec2 at = designFromNormalised(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERMOTION) {
        events_.fingerMove(it->second, at);
      } else {
        events_.fingerUp(it->second, at);
        fingers_.erase(it);
        if (fingers_.empty()) nextFinger_ = kFirstTouchFinger;
      }
      break;
    }
    case SDL_SENSORUPDATE:
      // Events carry an instance id, not the device index that openAccelerometer() used.
      if (accelerometer_ && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
        const float* d = event.sensor.data;
        pendingReading_ = gravityFromDevicePush(d[0], d[1], d[2], double(SDL_GetTicks64()) / 1000.0);
      }
      break;
    default: break;
  }
  return true;
}


}  // namespace whisk
