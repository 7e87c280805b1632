// AndroidGameView: the game in the phone's GL view. The Java side's GLSurfaceView.Renderer calls the
// static natives of com.common.lqview.LQ_Renderer (JniGameView.cpp), which land here:
//
//   surfaceCreated(assets, writable)  GL thread. The first time: the asset root (the folder the Java side
//                                     unpacked the app's assets into) and the writable folder are set, the
//                                     game starts loading its first pictures, and the renderer is made on the
//                                     context. Again later: the context was lost and made anew (see below).
//   surfaceChanged(width, height)     GL thread, pixels. The first time the game launches and its first scene
//                                     runs, laid out for the view's shape (FrameFit, as on the other hosts);
//                                     later the frame keeps that shape and is placed whole in the new size.
//   drawFrame()                       GL thread: the input queued since the last frame, then one director
//                                     frame with the real time since the last (at most 0.25 s). False once the
//                                     game has ended itself (the activity should finish).
//   fingers, the back key, the sensor any thread: queued and handed to the game at the start of the next
//                                     frame, on the GL thread (the game runs on one thread); what comes
//                                     before the game has launched waits for it. Positions are the view's
//                                     pixels from its top left corner, as MotionEvent gives them.
//   pause(), resume()                 the activity's: on the GL thread (GLSurfaceView.queueEvent, before its
//                                     onPause) they run at once, after the input queued before them; from
//                                     another thread they are queued. Either way the sound is held or let go
//                                     at once. Pause cancels the fingers, stops the frame loop and tells the
//                                     delegate (HostEvents), which holds the music; resume undoes it.
//
// A lost context (or a new activity while the process lived on, even after the game had ended itself):
// the engine keeps no copy of its textures' pixels and cannot upload them again, so on a
// new context every scene and texture of the old one is dropped, the renderer is made anew (programs, font
// atlases) and the game starts again from its loading screen, with one log line saying so. The Java side
// keeps the context through a pause (setPreserveEGLContextOnPause) so that this is rare.
// Depends on: Application, HostEvents, FrameFit, SceneRenderer, FileUtils, AndroidAudioBackend.
// Does not: call Java, or touch GL outside the GL thread's calls.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/events/Event.h"
#include "engine/math/Vec2.h"

namespace whisk {
class Application;
class HostEvents;
class HostServices;
class SceneRenderer;
}  // namespace whisk

class AndroidGameView {
 public:
  // One finger of a move or a cancel: its pointer id and where it is, in the view's pixels.
  struct Finger {
    int id = 0;
    whisk::Vec2 pixel;
  };

  AndroidGameView(whisk::Application& application, whisk::HostServices& services);
  ~AndroidGameView();
  AndroidGameView(const AndroidGameView&) = delete;
  AndroidGameView& operator=(const AndroidGameView&) = delete;

  // --- the GL thread
  void surfaceCreated(const std::string& assetFolder, const std::string& writableFolder);
  void surfaceChanged(int width, int height);
  bool drawFrame();

  // --- any thread
  void fingerDown(const Finger& finger);
  void fingersMoved(std::vector<Finger> fingers);
  void fingerUp(const Finger& finger);
  // The gesture was cancelled: every finger ends (the fingers Java lists are all the gesture's).
  void fingersCancelled(std::vector<Finger> fingers);
  // An Android key code (KeyEvent.KEYCODE_*); true when the game takes the key (the back key, enter, ...).
  bool key(int androidKeyCode, bool pressed);
  // SensorEvent.values of the accelerometer (m/s², the device's axes); the game gets it in g, one
  // reading (the newest) per frame.
  void acceleration(float x, float y, float z, int64_t timestampNanos);
  void pause();
  void resume();

  bool isLaunched() const { return launched_; }

 private:
  using Clock = std::chrono::steady_clock;

  // Runs `work` on the GL thread: now when called there (after what is queued), else at the next frame.
  void post(std::function<void()> work);
  void runQueued();
  bool onGlThread() const;
  bool makeRenderer();
  // The context was made again: what the old one held is dropped and the game starts again.
  void restartOnNewContext();
  void placeFrame(int width, int height);
  whisk::Vec2 design(const whisk::Vec2& pixel) const;

  whisk::Application& application_;
  whisk::HostServices& services_;
  std::unique_ptr<whisk::HostEvents> events_;
  std::unique_ptr<whisk::SceneRenderer> sceneRenderer_;

  // Filled from any thread, emptied on the GL thread.
  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  std::optional<whisk::Acceleration> reading_;  // the newest, not yet handed over
  std::thread::id glThread_;

  // The GL thread's own.
  bool pathsSet_ = false;
  bool launched_ = false;
  bool failed_ = false;      // the renderer or the launch failed: nothing is drawn
  bool terminated_ = false;  // the game ended itself
  float shape_ = 0;  // width over height of the game's frame, fixed when it launches
  Clock::time_point last_;
};
