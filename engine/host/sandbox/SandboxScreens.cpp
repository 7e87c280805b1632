/*
 * Builds two screens of coloured squares that log the input they receive and fade into each other.
 * HomeScreen::init() creates the squares and ties input listeners to nodes, while onEnter() and
 * onExit() set and clear the listeners held by the host services. A tap on the camera square asks
 * for permission, the permission listener then asks for a picture, and the picture listener passes
 * the result to the main thread to be logged. rememberUiThread() has to run on the UI thread
 * beforehand, since those log lines compare against it.
 */
#include "engine/host/sandbox/SandboxScreens.h"

#include <cmath>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/host/HostServices.h"
#include "engine/resources/FileUtils.h"

namespace sandbox {

using namespace whisk;

namespace {

// Until it is set, this id matches no running thread, so onUiThread() returns false.
std::thread::id uiThread;

constexpr int kCameraRequestCode = 1;
// In hexadecimal 0x800004, so it includes the 0x4 bit that ScriptedCamera tests for.
constexpr uint64_t kCameraPermissionMask = 8388612;

}  // namespace

void rememberUiThread() { uiThread = std::this_thread::get_id(); }
bool onUiThread() { return std::this_thread::get_id() == uiThread; }

Scene* sceneWith(Node* screen) {
  Scene* scene = Scene::create();
  // Without a screen the scene is simply empty.
  if (scene && screen) scene->addChild(screen);
  return scene;
}

// --- squares

Square* makeSquare(const std::string& name, const Color3B& color, const Size& size, const Vec2& centre) {
  Square* square = Square::create(Color4B{color.r, color.g, color.b, 255}, size.width, size.height);
  square->setName(name);
  // Callers give the centre but the node is placed by its corner: a 120 x 120 square centred at
  // (160, 720) is put at (100, 660).
  square->setPosition(centre - Vec2(size.width * 0.5f, size.height * 0.5f));
  return square;
}

bool containsWorldPoint(const Node* node, const Vec2& point) {
  // Testing in the node's own space keeps the hit area right after the square has been moved or
  // turned. The edges count as inside.
  Vec2 local = node->convertToNodeSpace(point);
  const Size& size = node->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// --- HomeScreen

HomeScreen* HomeScreen::create() { return createAutoreleased<HomeScreen>(); }

bool HomeScreen::init() {
  if (!Layer::init()) return false;
  Size visible = Director::getInstance()->getVisibleSize();
  // The order of -1 puts the background behind the squares, which use the default order.
  addChild(makeSquare("background", Color3B{60, 60, 60}, visible, {visible.width / 2, visible.height / 2}), -1);

  Square* red = makeSquare("red", Color3B{255, 0, 0}, {120, 120}, {160, 720});
  addChild(red);
  addTapHandler(red, [this] {
    ++taps_;
    log("sandbox: tapped red");
    AudioEngine::getInstance().playEffect("sounds/tap.wav");
    FileUtils::getInstance().writeStringToFile(std::to_string(taps_) + "\n", "taps.txt");
  });

  Square* blue = makeSquare("blue", Color3B{0, 0, 255}, {120, 120}, {480, 720});
  addChild(blue);
  addDragHandler(blue);

  Square* green = makeSquare("green", Color3B{0, 255, 0}, {120, 120}, {320, 480});
  addChild(green);
  auto* tilt = EventListenerAcceleration::create([green](Acceleration* a, Event*) {
    log("sandbox: tilt %.2f %.2f %.2f", a->x, a->y, a->z);
    // A reading of 0.5 on x sets the rotation to 22.5.
    green->setRotation(float(a->x * 45.0));
  });
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(tilt, green);

  Square* camera = makeSquare("camera", Color3B{255, 255, 0}, {120, 120}, {160, 200});
  addChild(camera);
  addTapHandler(camera, [this] { requestCamera(); });

  Square* album = makeSquare("album", Color3B{0, 255, 255}, {120, 120}, {320, 200});
  addChild(album);
  addTapHandler(album, [] {
    if (HostServices* services = HostServices::current()) services->requestAlbumPicture();
  });

  Square* next = makeSquare("next", Color3B{255, 255, 255}, {120, 120}, {480, 200});
  addChild(next);
  addTapHandler(next, [] {
    log("sandbox: next");
    // The second screen is built at the moment of the tap, so each visit gets a new one.
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, sceneWith(SecondScreen::create())));
  });

  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
    if (code == EventKeyboard::KeyCode::back) log("sandbox: back");
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

  // A heartbeat shows whether the frame loop runs (it stops in the background).
  schedule([this](float) { log("sandbox: second %d", ++seconds_); }, 1.0f, "heartbeat");

  // Touch events carry one finger each, so the fingers down are tracked here to measure their spread.
  auto* fingers = EventListenerTouchAllAtOnce::create();
  fingers->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
    for (Touch* t : touches) fingers_[t->getId()] = t->getLocation();
    // With exactly two entries, the first and the last are the two different fingers. Their
    // distance when the second one lands becomes the reference for later moves.
    if (fingers_.size() == 2) spreadStart_ = (fingers_.begin()->second - fingers_.rbegin()->second).length();
  };
  fingers->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event*) {
    for (Touch* t : touches) fingers_[t->getId()] = t->getLocation();
    // A third finger pauses the reports. After any finger lifts there is no reference, so reports
    // resume only when a new touch makes the count two again.
    if (fingers_.size() != 2 || !spreadStart_) return;
    float now = (fingers_.begin()->second - fingers_.rbegin()->second).length();
    // The figure is a ratio, not a distance: fingers that landed 200 apart and are now 300 apart
    // log 1.50.
    log("sandbox: two fingers spread %.2f", now / *spreadStart_);
  };
  fingers->onTouchesEnded = fingers->onTouchesCancelled = [this](const std::vector<Touch*>& touches, Event*) {
    for (Touch* t : touches) fingers_.erase(t->getId());
    spreadStart_.reset();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(fingers, this);
  return true;
}

void HomeScreen::onEnter() {
  Layer::onEnter();
  HostServices* services = HostServices::current();
  if (!services) return;
  services->setMultiTouchEnabled(true);
  // Neither service listener captures this screen, so neither holds a pointer to it that could go
  // stale.
  services->setPermissionListener([](int code, bool granted) {
    // Answers to requests with another code are ignored.
    if (code != kCameraRequestCode) return;
    log("sandbox: permission %s", granted ? "granted" : "denied");
    if (granted) HostServices::current()->requestCameraPicture();
  });
  services->setPictureListener([](PictureSource source, const std::string& path) {
    // Evaluated here, in the thread that delivers the picture; inside the scheduled function it
    // would describe the main thread instead.
    bool elsewhere = !onUiThread();
    // The path is captured by value, because the function may run after the listener's reference
    // has ended.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([source, path, elsewhere] {
      log("sandbox: %s picture %s delivered %s, handled %s", pictureSourceName(source), path.c_str(),
          elsewhere ? "from another thread" : "on the UI thread", onUiThread() ? "on the UI thread" : "elsewhere");
    });
  });
}

// Undoes what onEnter() set, so the services do not keep calling this screen's listeners once it
// has left.
void HomeScreen::onExit() {
  if (HostServices* services = HostServices::current()) {
    services->setMultiTouchEnabled(false);
    services->setPermissionListener(nullptr);
    services->setPictureListener(nullptr);
  }
  Layer::onExit();
}

void HomeScreen::requestCamera() {
  if (HostServices* services = HostServices::current()) {
    // The answer arrives at the permission listener set in onEnter(), which recognises it by the
    // code.
    services->requestPermissions(kCameraRequestCode, kCameraPermissionMask);
  }
}

// A tap needs both its start and its end inside the square, so a finger that slides off before
// lifting does nothing. The handler is copied into the listener, as it must outlast this call.
void HomeScreen::addTapHandler(Square* square, std::function<void()> onTap) {
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [square](Touch* touch, Event*) { return containsWorldPoint(square, touch->getLocation()); };
  listener->onTouchEnded = [square, onTap](Touch* touch, Event*) {
    if (containsWorldPoint(square, touch->getLocation())) onTap();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, square);
}

void HomeScreen::addDragHandler(Square* square) {
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [square](Touch* touch, Event*) { return containsWorldPoint(square, touch->getLocation()); };
  listener->onTouchMoved = [square](Touch* touch, Event*) {
    // Moving by the touch's delta keeps the grabbed point under the finger, instead of making the
    // square jump to it.
    square->setPosition(square->getPosition() + touch->getDelta());
  };
  listener->onTouchEnded = [square](Touch*, Event*) {
    // Reverses the shift made in makeSquare(): a corner at (420, 660) is reported as the centre
    // (480, 720).
    Vec2 centre = square->getPosition() + Vec2(square->getContentSize().width, square->getContentSize().height) * 0.5f;
    log("sandbox: blue dropped at %.0f %.0f", centre.x, centre.y);
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, square);
}

// --- SecondScreen

SecondScreen* SecondScreen::create() { return createAutoreleased<SecondScreen>(); }

bool SecondScreen::init() {
  if (!Layer::init()) return false;
  Size visible = Director::getInstance()->getVisibleSize();
  addChild(makeSquare("background", Color3B{128, 0, 128}, visible, {visible.width / 2, visible.height / 2}), -1);
  Square* home = makeSquare("home", Color3B{255, 255, 255}, {120, 120}, {320, 480});
  addChild(home);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [home](Touch* touch, Event*) { return containsWorldPoint(home, touch->getLocation()); };
  // Unlike the home screen's taps, the end position is not tested: a touch that began on the
  // square leads home wherever it lifts.
  listener->onTouchEnded = [](Touch*, Event*) {
    // This makes a new home screen rather than bringing back the earlier one.
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, sceneWith(HomeScreen::create())));
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, home);
  return true;
}

}  // namespace sandbox
