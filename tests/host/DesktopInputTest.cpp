// The desktop window's input, fed real SDL events (the structs SDL's event queue hands the host) on a
// window of SDL's offscreen video driver: where clicks and fingers land in design coordinates, the Ctrl
// two-finger gesture, the back keys, the arrow-key tilt and the background/foreground pair.
#include "engine/host/sdl/DesktopInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/host/Application.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/automation/HeadlessServices.h"
#include "engine/host/HostEvents.h"
#include "engine/host/FrameFit.h"
#include "engine/host/sdl/HostWindow.h"

namespace whisk {
namespace {

struct RecordingApplication : Application {
  FrameSize defaultFrameSize() const override { return {640, 960}; }
  std::string windowTitle() const override { return "desktop input test"; }
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { heard.push_back("background"); }
  void applicationWillEnterForeground() override { heard.push_back("foreground"); }
  void applicationWillTerminate() override { heard.push_back("terminate"); }
  std::vector<std::string> heard;
};

struct TouchRecord {
  std::string phase;
  int id;
  Vec2 at;
};

class DesktopInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads the driver's name when video starts, so it has to be set first. A failed start is
    // remembered instead of reported here, and SetUp then skips each test.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    if (!videoReady) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    openWindow(320, 480);
    services.setMultiTouchEnabled(true);
    listen();
  }

  void TearDown() override {
    Director* director = Director::getInstance();
    // The Director outlives the fixture and the listeners' callbacks hold this, so they must be
    // gone before the fixture is destroyed. After a skipped SetUp the list is empty and the loop
    // does nothing.
    for (EventListener* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
    director->reset();
    AutoreleasePool::current().drain();
  }

  // A window of width × height points showing the game's 640 × 960 design with the game's policy.
  void openWindow(int width, int height) {
    HostWindow::Config config;
    config.title = "desktop input test";
    config.width = width;
    config.height = height;
    ASSERT_TRUE(window.open(config)) << SDL_GetError();
    Director* director = Director::getInstance();
    director->setFramePlacement(window.drawableSize(), window.frameRect());
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::noBorder);
  }

  void listen() {
    auto* touchListener = EventListenerTouchAllAtOnce::create();
    auto record = [this](const char* phase) {
      return [this, phase](const std::vector<Touch*>& list, Event*) {
        for (Touch* touch : list) this->touches.push_back({phase, touch->getId(), touch->getLocation()});
      };
    };
    touchListener->onTouchesBegan = record("began");
    touchListener->onTouchesMoved = record("moved");
    touchListener->onTouchesEnded = record("ended");
    touchListener->onTouchesCancelled = record("cancelled");
    auto* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) { this->keys.push_back({code, true}); };
    keyListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) { this->keys.push_back({code, false}); };
    auto* tilt = EventListenerAcceleration::create([this](Acceleration* a, Event*) { tilts.push_back(*a); });
    for (EventListener* listener : std::initializer_list<EventListener*>{touchListener, keyListener, tilt}) {
      Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
      listeners.push_back(listener);
    }
  }

  static SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    // 0 stands for an ordinary mouse; a mouse event that SDL makes up from a touch has
    // SDL_TOUCH_MOUSEID here.
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  static SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = 0;
    event.motion.x = x;
    event.motion.y = y;
    return event;
  }
  // SDL gives finger positions as fractions of the window from its top left corner, not in points:
  // 0.75, 0.25 is 480 across and 960 - 0.25 × 960 = 720 up in design units.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
  }
  static SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
  }
  void click(int x, int y) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, x, y));
  }
  void press(SDL_Keycode code) {
    input.handle(key(SDL_KEYDOWN, code));
    input.handle(key(SDL_KEYUP, code));
  }

  static inline bool videoReady = false;
  // The order of these members matters: services takes log, events takes application and services,
  // input takes window and events. C++ builds them from the top down and destroys them in reverse,
  // so each must stay below what it uses.
  HostWindow window;
  EventLog log;
  HeadlessServices services{log, 0};
  RecordingApplication application;
  HostEvents events{application, services};
  DesktopInput input{window, events};
  std::vector<EventListener*> listeners;
  std::vector<TouchRecord> touches;
  std::vector<std::pair<EventKeyboard::KeyCode, bool>> keys;
  std::vector<Acceleration> tilts;
};

void expectTouch(const TouchRecord& touch, const char* phase, int id, Vec2 at) {
  EXPECT_EQ(touch.phase, phase);
  EXPECT_EQ(touch.id, id);
  EXPECT_NEAR(touch.at.x, at.x, 0.01f) << phase;
  EXPECT_NEAR(touch.at.y, at.y, 0.01f) << phase;
}

TEST_F(DesktopInputTest, TheMouseIsOneFingerWhereTheClickIsInDesignUnits) {
  // 320 × 480 points show 640 × 960 units: two units a point, y up from the bottom.
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 80, 120));
  input.handle(mouseMotion(100, 120));
  // This move goes to 100 × 2 = 200 across and 960 - 400 × 2 = 160 up.
  input.handle(mouseMotion(100, 400));
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 400));
  input.handle(mouseMotion(200, 200));  // no button: no finger
  ASSERT_EQ(touches.size(), 4u);
  expectTouch(touches[0], "began", DesktopInput::kMouseFinger, {160, 720});
  expectTouch(touches[1], "moved", DesktopInput::kMouseFinger, {200, 720});
  expectTouch(touches[2], "moved", DesktopInput::kMouseFinger, {200, 160});
  expectTouch(touches[3], "ended", DesktopInput::kMouseFinger, {200, 160});
}

TEST_F(DesktopInputTest, AResizedWindowShowsTheGameWholeAndClicksLandWhereTheyAreMade) {
  // The window opened at 2:3; resized to any shape, the game keeps that shape, fitted whole and centred.
  struct Case {
    int width, height;
    Rect frame;  // pixels, origin bottom left
  };
  const Case cases[] = {
      {1280, 1024, {298, 0, 683, 1024}},  // landscape: bars left and right
      {480, 480, {80, 0, 320, 480}},      // square
      {300, 1000, {0, 275, 300, 450}},    // very tall: bars above and below
      {640, 960, {0, 0, 640, 960}},       // its own shape again: no bars
  };
  for (const Case& c : cases) {
    touches.clear();
    window.setSize(c.width, c.height);
    input.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(input.takeRedraw()) << c.width << "x" << c.height;
    Rect frame = Director::getInstance()->getFrameRect();
    EXPECT_EQ(frame.origin, c.frame.origin) << c.width << "x" << c.height;
    EXPECT_EQ(frame.size, c.frame.size) << c.width << "x" << c.height;
    // A quarter of the frame in from its top left corner, its centre, and a point on the surround.
    float left = c.frame.origin.x, top = float(c.height) - c.frame.getMaxY();
    click(int(left + c.frame.size.width / 4), int(top + c.frame.size.height / 4));
    click(c.width / 2, c.height / 2);
    click(int(left / 2), int(top / 2));
    ASSERT_EQ(touches.size(), 6u) << c.width << "x" << c.height;
    const Vec2 expected[] = {{160, 720}, {320, 480}};
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(touches[i * 2].at.x, expected[i].x, 1.5f) << c.width << "x" << c.height << " click " << i;
      EXPECT_NEAR(touches[i * 2].at.y, expected[i].y, 1.5f) << c.width << "x" << c.height << " click " << i;
    }
    // A click on the surround is outside the design area (or, with no surround, on its corner).
    Vec2 outside = touches[4].at;
    EXPECT_TRUE(outside.x <= 0.5f || outside.y >= 959.5f) << c.width << "x" << c.height;
  }
}

TEST_F(DesktopInputTest, AWindowOfAnyShapeStartsTheGameAtTheNearestPortraitShape) {
  struct Case {
    Size surface;
    float shape;
  };
  const Case cases[] = {
      {{640, 960}, 640.0f / 960.0f}, {{768, 1024}, 0.75f},        {{1080, 1920}, 1080.0f / 1920.0f},
      {{1280, 1024}, 0.75f},         {{1000, 3000}, 9.0f / 21.0f}, {{500, 500}, 0.75f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(FrameFit::startShape(c.surface), c.shape) << c.surface.width << "x" << c.surface.height;
    Rect placed = FrameFit::place(c.surface, c.shape);
    EXPECT_LE(placed.getMaxX(), c.surface.width);
    EXPECT_LE(placed.getMaxY(), c.surface.height);
    EXPECT_TRUE(placed.size.width == c.surface.width || placed.size.height == c.surface.height);
  }
  // 1280 x 1024 started there: a 768 x 1024 frame in the middle.
  Rect landscape = FrameFit::place({1280, 1024}, FrameFit::startShape({1280, 1024}));
  EXPECT_EQ(landscape.origin, Vec2(256, 0));
  EXPECT_EQ(landscape.size, Size(768, 1024));
}

TEST_F(DesktopInputTest, AnUncoveredWindowAsksToBeDrawnAgainOnce) {
  EXPECT_FALSE(input.takeRedraw());
  input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  input.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED));
  EXPECT_TRUE(input.takeRedraw());
  EXPECT_FALSE(input.takeRedraw());
}

TEST_F(DesktopInputTest, TouchScreenFingersHaveTheirOwnIdsAndTheirMouseEchoesAreIgnored) {
  input.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
  input.handle(finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f));
  SDL_Event echo = mouseButton(SDL_MOUSEBUTTONDOWN, 80, 240);
  echo.button.which = SDL_TOUCH_MOUSEID;  // SDL's synthetic mouse press for the same touch
  input.handle(echo);
  input.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  input.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  input.handle(finger(SDL_FINGERUP, 78, 0.75f, 0.25f));
  input.handle(finger(SDL_FINGERUP, 99, 0.1f, 0.1f));  // never went down: nothing
  // Seven events went in; the mouse echo and finger 99 leave no record. Ids follow the order of
  // arrival, whatever numbers SDL uses: 77 gets the first and 78 the next.
  ASSERT_EQ(touches.size(), 5u);
  expectTouch(touches[0], "began", DesktopInput::kFirstTouchFinger, {160, 480});
  expectTouch(touches[1], "began", DesktopInput::kFirstTouchFinger + 1, {480, 720});
  expectTouch(touches[2], "moved", DesktopInput::kFirstTouchFinger, {320, 480});
  expectTouch(touches[3], "ended", DesktopInput::kFirstTouchFinger, {320, 480});
  expectTouch(touches[4], "ended", DesktopInput::kFirstTouchFinger + 1, {480, 720});
  // All fingers lifted: the next touch starts from the first id again.
  input.handle(finger(SDL_FINGERDOWN, 80, 0.5f, 0.5f));
  ASSERT_EQ(touches.size(), 6u);
  EXPECT_EQ(touches[5].id, DesktopInput::kFirstTouchFinger);
}

TEST_F(DesktopInputTest, CtrlAndTheMouseMakeTwoFingersMirroredAroundThePressPoint) {
  // Mouse button events carry no modifier keys, so Ctrl is set in SDL's own state. That state is
  // shared by the whole process and has to be cleared again, or presses in later tests would start
  // this gesture too.
  SDL_SetModState(KMOD_LCTRL);
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240));
  SDL_SetModState(KMOD_NONE);  // the gesture lasts until the button is released
  input.handle(mouseMotion(190, 240));
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 190, 240));
  ASSERT_EQ(touches.size(), 6u);
  // Fingers 50 points either side of the press, then spread by 30 points each way.
  expectTouch(touches[0], "began", DesktopInput::kMirrorFinger, {220, 480});
  // 50 points are 100 units, so the fingers start at 320 ± 100; 30 points more make it 320 ± 160.
  // The mirror finger begins first, but the mouse finger comes first in the moves and ends.
  expectTouch(touches[1], "began", DesktopInput::kMouseFinger, {420, 480});
  expectTouch(touches[2], "moved", DesktopInput::kMouseFinger, {480, 480});
  expectTouch(touches[3], "moved", DesktopInput::kMirrorFinger, {160, 480});
  expectTouch(touches[4], "ended", DesktopInput::kMouseFinger, {480, 480});
  expectTouch(touches[5], "ended", DesktopInput::kMirrorFinger, {160, 480});
}

TEST_F(DesktopInputTest, EscapeBackspaceAndTheAndroidBackKeyAreBackAndRepeatsAreNotPressesAgain) {
  using Code = EventKeyboard::KeyCode;
  for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
    keys.clear();
    input.handle(key(SDL_KEYDOWN, code));
    input.handle(key(SDL_KEYDOWN, code, /*repeat=*/true));
    input.handle(key(SDL_KEYUP, code));
    ASSERT_EQ(keys.size(), 2u) << SDL_GetKeyName(code);
    EXPECT_EQ(keys[0], std::make_pair(Code::back, true));
    EXPECT_EQ(keys[1], std::make_pair(Code::back, false));
  }
}

TEST_F(DesktopInputTest, ArrowKeysTiltAQuarterGAPressUpToOneGAndHomeLevels) {
  for (int i = 0; i < 5; ++i) press(SDLK_RIGHT);  // the fifth press is past 1 g: no new reading
  press(SDLK_UP);
  press(SDLK_HOME);
  ASSERT_EQ(tilts.size(), 6u);
  // One entry for each reading: four right presses, up, then home. The fifth right press has none,
  // and up leaves x at 1.0.
  const double expectedX[] = {0.25, 0.5, 0.75, 1.0, 1.0, 0.0};
  const double expectedY[] = {0, 0, 0, 0, 0.25, 0};
  for (size_t i = 0; i < tilts.size(); ++i) {
    EXPECT_DOUBLE_EQ(tilts[i].x, expectedX[i]) << i;
    EXPECT_DOUBLE_EQ(tilts[i].y, expectedY[i]) << i;
    // Gravity keeps its length where it can: the rest of it points into the screen.
    double rest = 1.0 - expectedX[i] * expectedX[i] - expectedY[i] * expectedY[i];
    // With x 0.5 the rest is 0.75 and z is about -0.866. With x 1.0 and y 0.25 the rest is
    // -0.0625, which max turns into 0 so that the root exists.
    EXPECT_NEAR(tilts[i].z, -std::sqrt(std::max(0.0, rest)), 1e-9) << i;
  }
  EXPECT_EQ(keys.size(), 14u);  // the arrows still reach keyboard listeners as keys
}

TEST_F(DesktopInputTest, MinimisingSendsTheGameToTheBackgroundOnceAndRestoringBringsItBack) {
  // The loop has to be running first, or isAnimating would be false below without the background
  // having stopped it.
  Director::getInstance()->startAnimation();
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 80, 120));  // a finger down when the window goes
  input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  // Minimising and losing focus arrive as two events but must count as one move to the background,
  // just as restored and focus gained count as one return.
  input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(Director::getInstance()->isAnimating());
  input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
  input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(Director::getInstance()->isAnimating());
  EXPECT_EQ(application.heard, (std::vector<std::string>{"background", "foreground"}));
  ASSERT_EQ(touches.size(), 2u);
  // No button-up arrives for this finger, so cancelled is what closes the touch for the game.
  EXPECT_EQ(touches[1].phase, "cancelled");
  // The button was let go while the window was away; the next click is a click of its own.
  click(160, 240);
  ASSERT_EQ(touches.size(), 4u);
  expectTouch(touches[2], "began", DesktopInput::kMouseFinger, {320, 480});
  expectTouch(touches[3], "ended", DesktopInput::kMouseFinger, {320, 480});
}

TEST_F(DesktopInputTest, ClosingTheWindowEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(input.handle(quit));
  EXPECT_TRUE(input.handle(mouseMotion(1, 1)));
  // The host then ends the session: the application is told once, whichever way out came first.
  events.terminate();
  events.terminate();
  EXPECT_EQ(application.heard, (std::vector<std::string>{"terminate"}));
}

}  // namespace
}  // namespace whisk
