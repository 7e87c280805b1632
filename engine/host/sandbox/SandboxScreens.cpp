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
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"

namespace sandbox {

using namespace whisk;

namespace {

std::thread::id uiThread;

constexpr int kCameraRequestCode = 1;
constexpr uint64_t kCameraPermissionMask = 8388612;

Color4B premultiplied(const Color3B& color, uint8_t opacity) {
  auto scale = [opacity](uint8_t c) { return uint8_t((c * opacity + 127) / 255); };
  return {scale(color.r), scale(color.g), scale(color.b), opacity};
}

}  // namespace

void rememberUiThread() { uiThread = std::this_thread::get_id(); }
bool onUiThread() { return std::this_thread::get_id() == uiThread; }

Scene* sceneWith(Node* screen) {
  Scene* scene = Scene::create();
  if (scene && screen) scene->addChild(screen);
  return scene;
}

// --- Square

Square* Square::create(const std::string& name, const Color3B& color, const Size& size, const Vec2& centre) {
  return createAutoreleased<Square>(name, color, size, centre);
}

bool Square::init(const std::string& name, const Color3B& color, const Size& size, const Vec2& centre) {
  if (!Node::init()) return false;
  setName(name);
  setColor(color);
  setContentSize(size);
  setAnchorPoint({0.5f, 0.5f});
  setPosition(centre);
  return true;
}

void Square::draw(Renderer* renderer, const AffineTransform& worldTransform) {
  if (!renderer) return;
  const Size& size = getContentSize();
  Color4B color = premultiplied(getDisplayedColor(), getDisplayedOpacity());
  Quad quad;
  quad.bottomLeft = {worldTransform.apply({0, 0}), color, {0, 1}};
  quad.bottomRight = {worldTransform.apply({size.width, 0}), color, {1, 1}};
  quad.topLeft = {worldTransform.apply({0, size.height}), color, {0, 0}};
  quad.topRight = {worldTransform.apply({size.width, size.height}), color, {1, 0}};
  renderer->drawQuads(&quad, 1, DrawState{});
}

bool Square::containsWorldPoint(const Vec2& point) const {
  Vec2 local = convertToNodeSpace(point);
  const Size& size = getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// --- HomeScreen

HomeScreen* HomeScreen::create() { return createAutoreleased<HomeScreen>(); }

bool HomeScreen::init() {
  if (!Layer::init()) return false;
  Size visible = Director::getInstance()->getVisibleSize();
  addChild(Square::create("background", Color3B{60, 60, 60}, visible, {visible.width / 2, visible.height / 2}), -1);

  Square* red = Square::create("red", Color3B{255, 0, 0}, {120, 120}, {160, 720});
  addChild(red);
  addTapHandler(red, [this] {
    ++taps_;
    log("sandbox: tapped red");
    AudioEngine::getInstance().playEffect("sounds/tap.wav");
    FileUtils::getInstance().writeStringToFile(std::to_string(taps_) + "\n", "taps.txt");
  });

  Square* blue = Square::create("blue", Color3B{0, 0, 255}, {120, 120}, {480, 720});
  addChild(blue);
  addDragHandler(blue);

  Square* green = Square::create("green", Color3B{0, 255, 0}, {120, 120}, {320, 480});
  addChild(green);
  auto* tilt = EventListenerAcceleration::create([green](Acceleration* a, Event*) {
    log("sandbox: tilt %.2f %.2f %.2f", a->x, a->y, a->z);
    green->setRotation(float(a->x * 45.0));
  });
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(tilt, green);

  Square* camera = Square::create("camera", Color3B{255, 255, 0}, {120, 120}, {160, 200});
  addChild(camera);
  addTapHandler(camera, [this] { requestCamera(); });

  Square* album = Square::create("album", Color3B{0, 255, 255}, {120, 120}, {320, 200});
  addChild(album);
  addTapHandler(album, [] {
    if (HostServices* services = HostServices::current()) services->requestAlbumPicture();
  });

  Square* next = Square::create("next", Color3B{255, 255, 255}, {120, 120}, {480, 200});
  addChild(next);
  addTapHandler(next, [] {
    log("sandbox: next");
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, sceneWith(SecondScreen::create())));
  });

  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
    if (code == EventKeyboard::KeyCode::KEY_BACK) log("sandbox: back");
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

  auto* fingers = EventListenerTouchAllAtOnce::create();
  fingers->onTouchesMoved = [](const std::vector<Touch*>& touches, Event*) {
    if (touches.size() < 2) return;
    Vec2 now = touches[0]->getLocation() - touches[1]->getLocation();
    Vec2 start = touches[0]->getStartLocation() - touches[1]->getStartLocation();
    log("sandbox: two fingers spread %.2f", std::hypot(now.x, now.y) / std::hypot(start.x, start.y));
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(fingers, this);
  return true;
}

void HomeScreen::onEnter() {
  Layer::onEnter();
  HostServices* services = HostServices::current();
  if (!services) return;
  services->setMultiTouchEnabled(true);
  services->setPermissionListener([this](int code, bool granted) {
    if (code != kCameraRequestCode) return;
    log("sandbox: permission %s", granted ? "granted" : "denied");
    if (granted) HostServices::current()->requestCameraPicture();
  });
  services->setPictureListener([](PictureSource source, const std::string& path) {
    bool elsewhere = !onUiThread();
    Director::getInstance()->getScheduler()->performFunctionInMainThread([source, path, elsewhere] {
      log("sandbox: %s picture %s delivered %s, handled %s", pictureSourceName(source), path.c_str(),
          elsewhere ? "from another thread" : "on the UI thread", onUiThread() ? "on the UI thread" : "elsewhere");
    });
  });
}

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
    services->requestPermissions(kCameraRequestCode, kCameraPermissionMask);
  }
}

void HomeScreen::addTapHandler(Square* square, std::function<void()> onTap) {
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [square](Touch* touch, Event*) { return square->containsWorldPoint(touch->getLocation()); };
  listener->onTouchEnded = [square, onTap](Touch* touch, Event*) {
    if (square->containsWorldPoint(touch->getLocation())) onTap();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, square);
}

void HomeScreen::addDragHandler(Square* square) {
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [square](Touch* touch, Event*) { return square->containsWorldPoint(touch->getLocation()); };
  listener->onTouchMoved = [square](Touch* touch, Event*) {
    square->setPosition(square->getPosition() + touch->getDelta());
  };
  listener->onTouchEnded = [square](Touch*, Event*) {
    log("sandbox: blue dropped at %.0f %.0f", square->getPositionX(), square->getPositionY());
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, square);
}

// --- SecondScreen

SecondScreen* SecondScreen::create() { return createAutoreleased<SecondScreen>(); }

bool SecondScreen::init() {
  if (!Layer::init()) return false;
  Size visible = Director::getInstance()->getVisibleSize();
  addChild(Square::create("background", Color3B{128, 0, 128}, visible, {visible.width / 2, visible.height / 2}), -1);
  Square* home = Square::create("home", Color3B{255, 255, 255}, {120, 120}, {320, 480});
  addChild(home);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [home](Touch* touch, Event*) { return home->containsWorldPoint(touch->getLocation()); };
  listener->onTouchEnded = [](Touch*, Event*) {
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, sceneWith(HomeScreen::create())));
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, home);
  return true;
}

}  // namespace sandbox
