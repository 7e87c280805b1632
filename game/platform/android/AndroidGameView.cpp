#include "game/platform/android/AndroidGameView.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/FrameFit.h"
#include "engine/host/DeviceMotion.h"
#include "engine/host/HostEvents.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "game/platform/android/AndroidAudioBackend.h"

using whisk::Director;

namespace {

constexpr float kLongestFrame = 0.25f;        // a stall must not fast-forward the game

// android.view.KeyEvent's codes for the keys the game knows.
constexpr int kKeyBack = 4;
constexpr int kKeyDpadUp = 19;
constexpr int kKeyDpadDown = 20;
constexpr int kKeyDpadLeft = 21;
constexpr int kKeyDpadRight = 22;
constexpr int kKeyDpadCenter = 23;
constexpr int kKeyTab = 61;
constexpr int kKeySpace = 62;
constexpr int kKeyEnter = 66;

using KeyCode = whisk::EventKeyboard::KeyCode;

KeyCode engineKey(int androidKeyCode) {
  switch (androidKeyCode) {
    case kKeyBack: return KeyCode::back;
    case kKeyDpadCenter:
    case kKeyEnter: return KeyCode::enter;
    case kKeySpace: return KeyCode::space;
    case kKeyTab: return KeyCode::tab;
    case kKeyDpadLeft: return KeyCode::leftArrow;
    case kKeyDpadRight: return KeyCode::rightArrow;
    case kKeyDpadUp: return KeyCode::upArrow;
    case kKeyDpadDown: return KeyCode::downArrow;
    default: return KeyCode::other;
  }
}

}  // namespace

AndroidGameView::AndroidGameView(whisk::Application& application, whisk::HostServices& services)
    : application_(application),
      services_(services),
      events_(std::make_unique<whisk::HostEvents>(application, services)) {}

AndroidGameView::~AndroidGameView() = default;

// --- the GL thread

void AndroidGameView::surfaceCreated(const std::string& assetFolder, const std::string& writableFolder) {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    glThread_ = std::this_thread::get_id();
  }
  if (sceneRenderer_) {
    // GLSurfaceView calls this again only with a new context: everything made on the old one is gone.
    whisk::log("AndroidGameView: the GL context was lost and made again; the engine cannot upload its "
               "textures anew, so the game starts again from its loading screen");
    restartOnNewContext();
    return;
  }
  if (!pathsSet_) {
    whisk::FileUtils& files = whisk::FileUtils::getInstance();
    files.setAssetRoot(assetFolder);
    if (!files.setWritablePath(writableFolder)) {
      whisk::log("AndroidGameView: cannot use %s as the writable folder", writableFolder.c_str());
      failed_ = true;
      return;
    }
    pathsSet_ = true;
    // As on the other hosts: the first frame's pictures start decoding while the renderer starts.
    application_.applicationWillOpenSurface();
  }
  makeRenderer();
}

bool AndroidGameView::makeRenderer() {
  sceneRenderer_ = whisk::SceneRenderer::create();
  if (!sceneRenderer_) {
    whisk::log("AndroidGameView: the renderer cannot start on this GL context");
    failed_ = true;
    return false;
  }
  sceneRenderer_->attachToDirector();
  return true;
}

void AndroidGameView::restartOnNewContext() {
  Director* director = Director::getInstance();
  bool background = events_->isInBackground();
  // What the old screen had sounding goes with it (a loop would hum on under the loading screen).
  whisk::AudioEngine& audio = whisk::AudioEngine::getInstance();
  audio.stopAllEffects();
  audio.stopBackgroundMusic();
  // The old context's objects go first, so that deleting them cannot touch a new object of the same name.
  director->reset();
  whisk::SpriteFrameCache::getInstance().removeSpriteFrames();
  whisk::TextureCache::getInstance().removeAllTextures();
  sceneRenderer_.reset();
  if (terminated_) {
    // The game had ended itself and the activity finished; a new one came while the process lived on:
    // a new session.
    events_ = std::make_unique<whisk::HostEvents>(application_, services_);
    terminated_ = false;
  } else if (background) {
    director->stopAnimation();  // reset() restarted the loop; the activity's resume starts it
  }
  launched_ = false;
  shape_ = 0;  // the game is laid out afresh, for the view as it is now
  if (!makeRenderer()) return;
  application_.applicationWillOpenSurface();
}

void AndroidGameView::placeFrame(int width, int height) {
  whisk::Size surface{float(std::max(width, 0)), float(std::max(height, 0))};
  if (shape_ == 0) shape_ = whisk::FrameFit::startShape(surface);
  Director::getInstance()->setFramePlacement(surface, whisk::FrameFit::place(surface, shape_));
}

void AndroidGameView::surfaceChanged(int width, int height) {
  if (failed_ || !sceneRenderer_) return;
  placeFrame(width, height);
  if (launched_) return;
  if (!application_.applicationDidFinishLaunching()) {
    whisk::log("AndroidGameView: the game did not start");
    failed_ = true;
    return;
  }
  launched_ = true;
  last_ = Clock::now();
}

bool AndroidGameView::drawFrame() {
  if (failed_ || terminated_) return false;
  if (!sceneRenderer_) return true;
  runQueued();
  Director* director = Director::getInstance();
  if (!launched_) {
    sceneRenderer_->drawScene(nullptr);  // a cleared frame until the game's frame is known
    return true;
  }
  if (director->isEnded()) {
    terminated_ = true;
    events_->terminate();
    return false;
  }
  Clock::time_point now = Clock::now();
  float dt = std::min(kLongestFrame, std::chrono::duration<float>(now - last_).count());
  last_ = now;
  if (!director->isAnimating()) {
    // In the background with the surface still up: the game as it stands, nothing running.
    sceneRenderer_->drawScene(director->getRunningScene());
    return true;
  }
  std::optional<whisk::Acceleration> reading;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    reading.swap(reading_);
  }
  if (reading) events_->acceleration(*reading);
  director->mainLoop(dt);
  return true;
}

// --- the queue

bool AndroidGameView::onGlThread() const { return glThread_ == std::this_thread::get_id(); }

void AndroidGameView::post(std::function<void()> work) {
  bool now;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    now = onGlThread();
    queue_.push_back(std::move(work));
  }
  if (now) runQueued();
}

void AndroidGameView::runQueued() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Until the game has launched (again, after a lost context) what came waits for it: a pause or a
    // resume meanwhile must still reach it. After a failed launch there is no game to reach.
    if (!launched_) {
      if (failed_) queue_.clear();
      return;
    }
    work.swap(queue_);
  }
  for (auto& step : work) step();
}

whisk::Vec2 AndroidGameView::design(const whisk::Vec2& pixel) const {
  return Director::getInstance()->convertSurfaceToDesign(pixel);
}

// --- any thread

void AndroidGameView::fingerDown(const Finger& finger) {
  post([this, finger] { events_->fingerDown(finger.id, design(finger.pixel)); });
}

void AndroidGameView::fingersMoved(std::vector<Finger> fingers) {
  post([this, fingers = std::move(fingers)] {
    for (const Finger& finger : fingers) events_->fingerMove(finger.id, design(finger.pixel));
  });
}

void AndroidGameView::fingerUp(const Finger& finger) {
  post([this, finger] { events_->fingerUp(finger.id, design(finger.pixel)); });
}

void AndroidGameView::fingersCancelled(std::vector<Finger> fingers) {
  // ACTION_CANCEL ends the whole gesture (the system took it: a notification shade, an edge swipe): every
  // finger of the game's ends as cancelled, where it last was, and the next finger down is a first one.
  if (fingers.empty()) return;
  post([this] { events_->cancelFingers(); });
}

bool AndroidGameView::key(int androidKeyCode, bool pressed) {
  KeyCode code = engineKey(androidKeyCode);
  if (code == KeyCode::other) return false;  // the volume keys and the rest stay the system's
  post([this, code, pressed] { events_->key(code, pressed); });
  return true;
}

void AndroidGameView::acceleration(float x, float y, float z, int64_t timestampNanos) {
  whisk::Acceleration reading = whisk::gravityFromDevicePush(x, y, z, double(timestampNanos) / 1e9);
  std::lock_guard<std::mutex> lock(queueMutex_);
  reading_ = reading;
}

void AndroidGameView::pause() {
  // The sound stops now, even when the GL thread stops before the queue is run.
  AndroidAudioBackend::appPaused();
  post([this] {
    events_->enterBackground();
    std::lock_guard<std::mutex> lock(queueMutex_);
    reading_.reset();  // a reading from before the pause is stale when the game comes back
  });
}

void AndroidGameView::resume() {
  AndroidAudioBackend::appResumed();
  post([this] {
    events_->enterForeground();
    last_ = Clock::now();  // the time away is not game time
  });
}
