// The game in the phone's GL view, on the real JVM: a Java stand-in of GLSurfaceView's GL thread
// (tests/jni/java/com/frostingfair/jnitest/GLViewDriver.java) calls LQ_Renderer's natives with a Mesa EGL
// pbuffer of the view's size current on it, and a stand-in UI thread sends fingers, keys, the sensor and
// the activity's pause and resume. The game launches from the real built assets and is read back in pixels.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/host/HostServices.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/KeyBackEvent.h"
#include "game/framework/MyDialog.h"
#include "game/screens/HomeLayer.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/jni/JniTestSupport.h"

namespace {

// --- the test program's EGL: one display, one context (a new one when the old is lost), a pbuffer of the
// view's size. Made current on whichever thread asks.
struct ViewSurface {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  int width = 0, height = 0;
  std::atomic<std::thread::id> glThread;
  int contextsMade = 0;

  bool start() {
    if (display != EGL_NO_DISPLAY) return true;
    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay) return false;
    display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0) return false;
    return eglBindAPI(EGL_OPENGL_ES_API);
  }

  bool makeCurrent(int w, int h, bool fresh) {
    if (!start()) return false;
    EGLContext old = context;
    if (fresh || context == EGL_NO_CONTEXT) {
      const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
      context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
      ++contextsMade;
    }
    EGLSurface oldSurface = surface;
    if (surface == EGL_NO_SURFACE || w != width || h != height) {
      const EGLint attributes[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
      surface = eglCreatePbufferSurface(display, config, attributes);
      width = w;
      height = h;
    }
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return false;
    if (!eglMakeCurrent(display, surface, surface, context)) return false;
    // What the old context held is gone, as on a phone that lost it.
    if (old != EGL_NO_CONTEXT && old != context) eglDestroyContext(display, old);
    if (oldSurface != EGL_NO_SURFACE && oldSurface != surface) eglDestroySurface(display, oldSurface);
    glThread = std::this_thread::get_id();
    return true;
  }

  void release() { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }
  bool takeHere() { return eglMakeCurrent(display, surface, surface, context); }
};

ViewSurface viewSurface;

}  // namespace

extern "C" {
JNIEXPORT jboolean JNICALL Java_com_frostingfair_jnitest_GLViewDriver_makeSurfaceCurrent(JNIEnv*, jclass, jint width,
                                                                                        jint height, jboolean fresh) {
  return viewSurface.makeCurrent(width, height, fresh == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}
JNIEXPORT void JNICALL Java_com_frostingfair_jnitest_GLViewDriver_releaseSurface(JNIEnv*, jclass) {
  viewSurface.release();
}
JNIEXPORT jint JNICALL Java_com_frostingfair_jnitest_GLViewDriver_pixel(JNIEnv*, jclass, jint x, jint y) {
  GLubyte rgba[4] = {};
  glReadPixels(x, viewSurface.height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return jint((uint32_t(rgba[0]) << 24) | (uint32_t(rgba[1]) << 16) | (uint32_t(rgba[2]) << 8) | rgba[3]);
}
}  // extern "C"

namespace {

using whisk::AudioEngine;
using whisk::Director;
using whisk::Vec2;
using Calls = std::vector<std::string>;

constexpr const char* kDriver = "com/frostingfair/jnitest/GLViewDriver";
constexpr uint32_t kOrange = 0xff7d01ff;      // the loading screen
constexpr uint32_t kSurround = 0x6e5c85ff;    // the dusk lilac around a frame of another shape
constexpr int kKeyBack = 4, kKeyVolumeUp = 24;  // android.view.KeyEvent

class GameViewTest : public jni_test::JniTest {
 protected:
  void SetUp() override {
    // Process-wide services of the game, made before the fixture counts live objects.
    SoundPlayer::getInstance();
    KeyBackEvent::getInstance();
    // The view's renderer lives as long as the process, as on the phone, so the objects it holds outlive
    // the test; one made now on the tests' own context, and dropped at the end, stands for it in the count.
    ASSERT_TRUE(whisk::testing::makeTestContextCurrent());
    standIn = whisk::SceneRenderer::create();
    ASSERT_TRUE(standIn);
    JniTest::SetUp();
    data = std::filesystem::temp_directory_path() / ("frosting-jni-view-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
  }

  void TearDown() override {
    if (opened) {
      driver("close", "()V");
      // The engine's objects go while the view's context is current, on this thread now.
      ASSERT_TRUE(viewSurface.takeHere());
    }
    Director::getInstance()->reset();
    // The text the view's renderer drew went with the scenes.
    if (whisk::SceneRenderer* view = whisk::SceneRenderer::current()) view->fontAtlasCache().clear();
    whisk::SpriteFrameCache::getInstance().removeSpriteFrames();
    whisk::TextureCache::getInstance().removeAllTextures();
    takeCalls();
    ASSERT_TRUE(whisk::testing::makeTestContextCurrent());
    standIn.reset();
    JniTest::TearDown();
    std::filesystem::remove_all(data);
  }

  void driver(const char* name, const char* signature, ...) {
    va_list arguments;
    va_start(arguments, signature);
    call(name, signature, arguments, [&](jclass type, jmethodID method, va_list list) {
      env->CallStaticVoidMethodV(type, method, list);
    });
    va_end(arguments);
  }
  bool driverBool(const char* name, const char* signature, ...) {
    va_list arguments;
    va_start(arguments, signature);
    jboolean result = JNI_FALSE;
    call(name, signature, arguments, [&](jclass type, jmethodID method, va_list list) {
      result = env->CallStaticBooleanMethodV(type, method, list);
    });
    va_end(arguments);
    return result == JNI_TRUE;
  }
  template <typename Invoke>
  void call(const char* name, const char* signature, va_list arguments, Invoke invoke) {
    jclass type = env->FindClass(kDriver);
    ASSERT_NE(type, nullptr);
    jmethodID method = env->GetStaticMethodID(type, name, signature);
    ASSERT_NE(method, nullptr) << name;
    invoke(type, method, arguments);
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      env->ExceptionClear();
      ADD_FAILURE() << "GLViewDriver." << name << " threw";
    }
    env->DeleteLocalRef(type);
  }

  void open(int width, int height) {
    opened = driverBool("open", "(II)Z", width, height);
    ASSERT_TRUE(opened) << "no EGL pbuffer";
  }
  // A driver call taking the asset and the writable folders.
  void withFolders(const char* name) {
    jstring assets = env->NewStringUTF(WHISK_ASSET_DIR);
    jstring writable = env->NewStringUTF((data.string() + "/").c_str());
    driver(name, "(Ljava/lang/String;Ljava/lang/String;)V", assets, writable);
    env->DeleteLocalRef(assets);
    env->DeleteLocalRef(writable);
  }
  void surfaceCreated() { withFolders("surfaceCreated"); }
  void loseContext() { withFolders("loseContext"); }
  // Plays the loading screen until its tune (after 0.3 s) has started; the tune's voice in the bridge.
  std::string loadingTune() {
    EXPECT_TRUE(drawFor(600));
    std::string voice;
    const std::string play = "AudioBridge.playVoice ";
    for (const std::string& call : takeCalls()) {
      if (call.rfind(play, 0) == 0) voice = call.substr(play.size(), call.find(' ', play.size()) - play.size());
    }
    return voice;
  }
  void launch(int width, int height) {
    open(width, height);
    surfaceCreated();
    driver("surfaceChanged", "(II)V", width, height);
  }
  bool drawFrames(int frames) { return driverBool("drawFrames", "(I)Z", frames); }
  bool drawFor(int millis) { return driverBool("drawFor", "(I)Z", millis); }
  uint32_t pixel(int x, int y) {
    jclass type = env->FindClass(kDriver);
    jint value = env->CallStaticIntMethod(type, env->GetStaticMethodID(type, "pixelAt", "(II)I"), x, y);
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      env->ExceptionClear();
      ADD_FAILURE() << "GLViewDriver.pixelAt threw";
    }
    env->DeleteLocalRef(type);
    return uint32_t(value);
  }
  jintArray ints(std::vector<jint> values) {
    jintArray array = env->NewIntArray(jsize(values.size()));
    env->SetIntArrayRegion(array, 0, jsize(values.size()), values.data());
    return array;
  }
  jfloatArray floats(std::vector<jfloat> values) {
    jfloatArray array = env->NewFloatArray(jsize(values.size()));
    env->SetFloatArrayRegion(array, 0, jsize(values.size()), values.data());
    return array;
  }
  // Fingers of a move or a cancel, from the stand-in UI thread.
  void fingers(const char* change, std::vector<jint> ids, std::vector<jfloat> xs, std::vector<jfloat> ys) {
    jintArray idArray = ints(std::move(ids));
    jfloatArray xArray = floats(std::move(xs)), yArray = floats(std::move(ys));
    driver(change, "([I[F[F)V", idArray, xArray, yArray);
    env->DeleteLocalRef(idArray);
    env->DeleteLocalRef(xArray);
    env->DeleteLocalRef(yArray);
  }
  int linesContaining(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logLines) count += line.find(text) != std::string::npos;
    return count;
  }
  static bool onGlThread() { return std::this_thread::get_id() == viewSurface.glThread.load(); }

  std::filesystem::path data;
  bool opened = false;
  std::unique_ptr<whisk::SceneRenderer> standIn;
};

// --- where the game's frame sits in views of several shapes

struct ViewShape {
  int width, height;
  whisk::Rect frame;          // pixels, origin bottom left
  std::vector<Vec2> surround;  // view pixels (from the top left) outside the frame
  std::vector<Vec2> game;      // and inside it, on the loading screen's orange
};

class JniBridgeGameViewShape : public GameViewTest, public ::testing::WithParamInterface<ViewShape> {};

TEST_P(JniBridgeGameViewShape, TheGameLaunchesOnTheFirstSurfaceChangeAndItsLoadingScreenIsDrawn) {
  const ViewShape& shape = GetParam();
  open(shape.width, shape.height);
  surfaceCreated();
  EXPECT_TRUE(drawFrames(2)) << "frames before the size is known";
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr) << "the game waits for the surface's size";
  EXPECT_NE(pixel(shape.width / 2, shape.height / 2), kOrange);

  driver("surfaceChanged", "(II)V", shape.width, shape.height);
  EXPECT_EQ(SceneFlow::currentScreen(), "LoadingLayer");
  EXPECT_TRUE(drawFrames(2));
  whisk::Rect frame = Director::getInstance()->getFrameRect();
  EXPECT_EQ(frame.origin.x, shape.frame.origin.x);
  EXPECT_EQ(frame.origin.y, shape.frame.origin.y);
  EXPECT_EQ(frame.size.width, shape.frame.size.width);
  EXPECT_EQ(frame.size.height, shape.frame.size.height);
  for (Vec2 at : shape.surround) EXPECT_EQ(pixel(int(at.x), int(at.y)), kSurround) << at.x << ", " << at.y;
  for (Vec2 at : shape.game) EXPECT_EQ(pixel(int(at.x), int(at.y)), kOrange) << at.x << ", " << at.y;
  EXPECT_EQ(linesContaining("AndroidGameView"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    JniBridgeViews, JniBridgeGameViewShape,
    ::testing::Values(
        // A phone of the design's own shape and a taller one: the frame fills the view.
        ViewShape{320, 480, {0, 0, 320, 480}, {}, {{2, 2}, {317, 477}, {160, 20}}},
        ViewShape{360, 760, {0, 0, 360, 760}, {}, {{2, 2}, {357, 757}, {180, 740}}},
        // A squat view (a tablet on its side, a folded phone opened): the frame at its squattest, centred.
        ViewShape{640, 480, {140, 0, 360, 480}, {{2, 240}, {137, 240}, {502, 240}, {637, 240}}, {{142, 2}, {497, 477}}}),
    [](const ::testing::TestParamInfo<ViewShape>& view) {
      return std::to_string(view.param.width) + "x" + std::to_string(view.param.height);
    });

class JniBridgeGameView : public GameViewTest {};

TEST_F(JniBridgeGameView, ALaterSizeKeepsTheFramesShapeAndShowsItWhole) {
  launch(320, 480);
  driver("surfaceChanged", "(II)V", 640, 480);
  EXPECT_TRUE(drawFrames(1));
  whisk::Rect frame = Director::getInstance()->getFrameRect();
  EXPECT_EQ(frame.origin.x, 160) << "centred";
  EXPECT_EQ(frame.size.width, 320);
  EXPECT_EQ(frame.size.height, 480);
  EXPECT_EQ(pixel(20, 240), kSurround);
  EXPECT_EQ(pixel(170, 20), kOrange);
  EXPECT_EQ(SceneFlow::currentScreen(), "LoadingLayer") << "launched once";
}

TEST_F(JniBridgeGameView, FingersFromTheUiThreadReachTheGameOnTheGlThreadAtTheirDesignPositions) {
  launch(320, 480);
  EXPECT_TRUE(drawFrames(1));
  std::vector<std::string> seen;
  auto record = [&seen](const char* phase, whisk::Touch* touch) {
    Vec2 at = touch->getLocation();
    seen.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " " + std::to_string(int(at.x)) + "," +
                   std::to_string(int(at.y)) + (onGlThread() ? "" : " (off the GL thread)"));
  };
  auto* listener = whisk::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](whisk::Touch* touch, whisk::Event*) {
    record("began", touch);
    return true;
  };
  listener->onTouchMoved = [&](whisk::Touch* touch, whisk::Event*) { record("moved", touch); };
  listener->onTouchEnded = [&](whisk::Touch* touch, whisk::Event*) { record("ended", touch); };
  listener->onTouchCancelled = [&](whisk::Touch* touch, whisk::Event*) { record("cancelled", touch); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1000);

  // A tap a quarter in from the top left corner: design (160, 720) of 640 × 960.
  driver("tap", "(IFF)V", 7, 80.0f, 120.0f);
  EXPECT_TRUE(seen.empty()) << "queued for the GL thread's next frame";
  EXPECT_TRUE(drawFrames(1));
  EXPECT_EQ(seen, (std::vector<std::string>{"began 7 160,720", "ended 7 160,720"}));

  seen.clear();
  driver("fingerDown", "(IFF)V", 2, 160.0f, 240.0f);
  fingers("fingersMoved", {2}, {200.0f}, {300.0f});
  fingers("fingersCancelled", {2}, {200.0f}, {300.0f});
  fingers("fingersMoved", {2, 3}, {1.0f}, {2.0f, 3.0f});  // arrays of different lengths
  EXPECT_TRUE(drawFrames(1));
  EXPECT_EQ(seen, (std::vector<std::string>{"began 2 320,480", "moved 2 400,360", "cancelled 2 400,360"}));
  EXPECT_EQ(linesContaining("LQ_Renderer touches with arrays of different lengths; ignored"), 1);

  // A second finger while the first is down: the game is single-touch until it switches multi-touch on.
  for (bool multiTouch : {false, true}) {
    seen.clear();
    whisk::HostServices::current()->setMultiTouchEnabled(multiTouch);
    driver("fingerDown", "(IFF)V", 4, 40.0f, 40.0f);
    driver("fingerDown", "(IFF)V", 5, 280.0f, 440.0f);
    driver("fingerUp", "(IFF)V", 5, 280.0f, 440.0f);
    driver("fingerUp", "(IFF)V", 4, 40.0f, 40.0f);
    EXPECT_TRUE(drawFrames(1));
    std::vector<std::string> expected{"began 4 80,880", "ended 4 80,880"};
    if (multiTouch) expected = {"began 4 80,880", "began 5 560,80", "ended 5 560,80", "ended 4 80,880"};
    EXPECT_EQ(seen, expected) << (multiTouch ? "multi-touch on" : "multi-touch off");
  }
  whisk::HostServices::current()->setMultiTouchEnabled(false);
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(JniBridgeGameView, FingersSentWhileTheGlThreadDrawsAllArriveInOrder) {
  launch(320, 480);
  EXPECT_TRUE(drawFrames(1));
  int began = 0, moved = 0, ended = 0;
  bool inOrder = true, onGl = true;
  float lastX = 0;
  auto* listener = whisk::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](whisk::Touch*, whisk::Event*) {
    ++began;
    onGl = onGl && onGlThread();
    return true;
  };
  listener->onTouchMoved = [&](whisk::Touch* touch, whisk::Event*) {
    // Each move is 2 design units on from the one before, wrapping every 300 pixels.
    float x = touch->getLocation().x;
    inOrder = inOrder && (moved == 0 || x == lastX + 2.0f || x < lastX);
    lastX = x;
    ++moved;
    onGl = onGl && onGlThread();
  };
  listener->onTouchEnded = [&](whisk::Touch*, whisk::Event*) { ++ended; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1000);
  jclass type = env->FindClass(kDriver);
  jint frames = env->CallStaticIntMethod(type, env->GetStaticMethodID(type, "dragWhileDrawing", "(I)I"), 3000);
  ASSERT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(type);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(moved, 3000) << "over " << frames << " frames";
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(inOrder);
  EXPECT_TRUE(onGl);
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(JniBridgeGameView, TheBackKeyAndTheSensorReachTheGameOnTheGlThread) {
  launch(320, 480);
  EXPECT_TRUE(drawFrames(1));
  Director* director = Director::getInstance();
  int backs = 0;
  bool backOnGlThread = false;
  KeyBackEvent::getInstance()->addBackEvent(
      [&] {
        ++backs;
        backOnGlThread = onGlThread();
        return true;
      },
      director->getRunningScene());
  std::vector<whisk::Acceleration> readings;
  auto* tilt = whisk::EventListenerAcceleration::create([&](whisk::Acceleration* reading, whisk::Event*) {
    readings.push_back(*reading);
  });
  director->getEventDispatcher()->addEventListenerWithFixedPriority(tilt, 1);

  EXPECT_TRUE(driverBool("key", "(I)Z", kKeyBack)) << "the game takes the back key: the activity stays";
  EXPECT_FALSE(driverBool("key", "(I)Z", kKeyVolumeUp)) << "the volume keys stay the system's";
  // Upright, then lying flat, face up (SensorEvent's m/s²): only the newest reaches the next frame, in g.
  driver("sensor", "(FFF)V", 0.0f, 9.80665f, 0.0f);
  driver("sensor", "(FFF)V", 0.0f, 0.0f, 9.80665f);
  EXPECT_EQ(backs, 0);
  EXPECT_TRUE(drawFrames(1));
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(backOnGlThread);
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_NEAR(readings[0].x, 0.0, 1e-6);
  EXPECT_NEAR(readings[0].y, 0.0, 1e-6);
  EXPECT_NEAR(readings[0].z, -1.0, 1e-6) << "gravity into the screen, as the other hosts give it";
  EXPECT_TRUE(drawFrames(1));
  EXPECT_EQ(readings.size(), 1u) << "no new reading, none sent";
  director->getEventDispatcher()->removeEventListener(tilt);
  KeyBackEvent::getInstance()->removeEvent(director->getRunningScene());
}

TEST_F(JniBridgeGameView, PauseStopsTheFrameLoopAndHoldsTheSoundAndResumeBringsBothBack) {
  launch(320, 480);
  std::string voice = loadingTune();
  ASSERT_FALSE(voice.empty()) << "the tune plays";
  Director* director = Director::getInstance();

  // As the activity does: queued to the GL thread before the view stops.
  driver("pauseOnGl", "()V");
  EXPECT_FALSE(director->isAnimating());
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.pauseVoice " + voice}));
  uint64_t frames = director->getTotalFrames();
  EXPECT_TRUE(drawFrames(3)) << "the surface may still draw";
  EXPECT_EQ(director->getTotalFrames(), frames) << "but the game does not run";
  EXPECT_EQ(pixel(5, 5), kOrange) << "it shows the game as it stands";

  driver("resumeOnGl", "()V");
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(takeCalls(), (Calls{"FullAdsStatus.isEnable", "AudioBridge.resumeVoice " + voice}))
      << "the game is told it is back (it asks whether to put up the ad loading layer)";
  EXPECT_TRUE(drawFrames(2));
  EXPECT_EQ(director->getTotalFrames(), frames + 2);
  EXPECT_LT(director->getDeltaTime(), 0.1f) << "the time away is not game time";

  // From the UI thread: the sound is held at once, the game stops at the GL thread's next call.
  driver("pauseFromUi", "()V");
  EXPECT_EQ(takeCalls(), (Calls{"AudioBridge.pauseVoice " + voice}));
  EXPECT_TRUE(drawFrames(1));
  EXPECT_FALSE(director->isAnimating());
  driver("resumeFromUi", "()V");
  EXPECT_TRUE(drawFrames(1));
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(takeCalls(), (Calls{"FullAdsStatus.isEnable", "AudioBridge.resumeVoice " + voice}))
      << "the game is told it is back (it asks whether to put up the ad loading layer)";
}

TEST_F(JniBridgeGameView, APauseBeforeTheGameHasLaunchedReachesItOnceItHas) {
  open(320, 480);
  surfaceCreated();
  driver("pauseFromUi", "()V");  // the activity went away before the view knew its size
  EXPECT_TRUE(drawFrames(1));
  driver("surfaceChanged", "(II)V", 320, 480);
  EXPECT_TRUE(drawFrames(1));
  Director* director = Director::getInstance();
  EXPECT_FALSE(director->isAnimating()) << "the game knows it is in the background";
  uint64_t frames = director->getTotalFrames();
  driver("resumeFromUi", "()V");
  EXPECT_TRUE(drawFrames(2));
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(director->getTotalFrames(), frames + 2) << "the game runs from the frame that hands the resume over";
}

TEST_F(JniBridgeGameView, ALostContextStartsTheGameAgainOnTheNewOne) {
  launch(320, 480);
  std::string tune = loadingTune();
  ASSERT_FALSE(tune.empty());
  loseContext();
  Calls calls = takeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "AudioBridge.stopVoice " + tune), calls.end())
      << "what sounded goes with the old screen";
  EXPECT_EQ(viewSurface.contextsMade, 2);
  EXPECT_EQ(linesContaining("AndroidGameView: the GL context was lost and made again"), 1);
  EXPECT_EQ(SceneFlow::currentScreen(), "LoadingLayer");
  EXPECT_TRUE(drawFrames(2));
  EXPECT_EQ(pixel(5, 5), kOrange);
  EXPECT_EQ(pixel(315, 475), kOrange);
  // The loading animation's picture, uploaded on the new context, is drawn in the middle.
  EXPECT_NE(pixel(160, 240), kOrange);
  EXPECT_TRUE(drawFor(300));

  // The game listens again: the back key reaches a handler of the new loading screen.
  int backs = 0;
  KeyBackEvent::getInstance()->addBackEvent(
      [&backs] {
        ++backs;
        return true;
      },
      Director::getInstance()->getRunningScene());
  EXPECT_TRUE(driverBool("key", "(I)Z", kKeyBack));
  EXPECT_TRUE(drawFrames(1));
  EXPECT_EQ(backs, 1);
  KeyBackEvent::getInstance()->removeEvent(Director::getInstance()->getRunningScene());
}

TEST_F(JniBridgeGameView, AChildsFirstMinuteLoadingHomeTheBackKeyAndATapOnTheExitDialog) {
  launch(320, 480);
  // The loading screen plays out on the wall clock, as on a phone (5.3 s and a 1.5 s fade).
  for (int i = 0; i < 40 && SceneFlow::currentScreen() != "HomeLayer"; ++i) EXPECT_TRUE(drawFor(250));
  ASSERT_EQ(SceneFlow::currentScreen(), "HomeLayer");
  EXPECT_TRUE(drawFor(1700));  // the fade ends
  EXPECT_TRUE(AudioEngine::getInstance().isBackgroundMusicPlaying()) << "the home screen's music";
  takeCalls();
  driver("pauseOnGl", "()V");
  Calls away = takeCalls();
  EXPECT_NE(std::find(away.begin(), away.end(), "AudioBridge.pauseMusic"), away.end()) << "the music is held";
  driver("resumeOnGl", "()V");
  Calls back = takeCalls();
  EXPECT_NE(std::find(back.begin(), back.end(), "AudioBridge.resumeMusic"), back.end()) << "and plays on";
  EXPECT_TRUE(drawFor(300));
  EXPECT_EQ(driverBool("key", "(I)Z", kKeyBack), true);
  EXPECT_TRUE(drawFor(700));
  MyDialog* dialog = nullptr;
  for (whisk::Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* found = dynamic_cast<MyDialog*>(child)) dialog = found;
  }
  ASSERT_NE(dialog, nullptr) << "the home screen asks whether to leave";
  EXPECT_EQ(dialog->getMessage(), HomeLayer::kExitMessage);
  whisk::Node* no = dialog->getNodeByName(MyDialog::noName);
  ASSERT_NE(no, nullptr);
  Vec2 at = Director::getInstance()->convertDesignToSurface(
      no->convertToWorldSpace({no->getContentSize().width / 2, no->getContentSize().height / 2}));
  driver("tap", "(IFF)V", 1, at.x, at.y);
  EXPECT_TRUE(drawFor(700));
  dialog = nullptr;
  for (whisk::Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* found = dynamic_cast<MyDialog*>(child)) dialog = found;
  }
  EXPECT_EQ(dialog, nullptr) << "no: the dialog closed and the child stays";
  EXPECT_FALSE(Director::getInstance()->isEnded());
  Director::getInstance()->end();  // the game's own way out, as the dialog's yes ends it
  EXPECT_FALSE(drawFrames(1)) << "the activity finishes";
  EXPECT_FALSE(drawFrames(1));

  // A new activity while the process lives on: a new view, a new context, a new session.
  loseContext();
  EXPECT_EQ(SceneFlow::currentScreen(), "LoadingLayer");
  EXPECT_TRUE(drawFrames(2));
  EXPECT_TRUE(Director::getInstance()->isAnimating());
  EXPECT_EQ(pixel(5, 5), kOrange);
}

}  // namespace
