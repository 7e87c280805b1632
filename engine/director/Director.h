// Director: the frame loop, the scene stack, and the engine's shared services.
//
// One per process. It owns the scheduler, the action manager (updated before every node) and the event
// dispatcher, runs one scene at a time, and changes scenes between frames: a run, replace, push or pop
// asked for during a frame takes effect after that frame's updates, before drawing. A transition scene
// runs while it carries the new scene in; the stack always holds the real scenes.
// Frame loop: the host calls mainLoop(dt) once per frame (a fixed 1/60 s on the virtual clock of
// headless runs); the director updates, swaps scenes, calls the drawing hook (the renderer's), and
// drains the autorelease pool. Sizes: the design resolution and its policy map the host's frame (in
// pixels) to the logical visible area that layouts use.
// Does not draw by itself and knows nothing of SDL or GL.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchInput.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace whisk {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TransitionScene;

enum class ResolutionPolicy {
  exactFit,  // stretch the design area over the frame
  noBorder,  // fill the frame, keeping the aspect; the longer side is cut
  showAll,   // show the whole design area, keeping the aspect; bars on the shorter side
};

class Director {
 public:
  static Director* getInstance();

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
  TouchInput& getTouchInput() { return touchInput_; }

  // --- scenes -------------------------------------------------------------------------------------
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void pushScene(Scene* scene);
  void popScene();
  void popToRootScene();
  // The scene drawn now: a transition while one runs.
  Scene* getRunningScene() const { return runningScene_.get(); }
  // The scene the player is on or being carried to: a transition's new scene, else the running one.
  Scene* getTargetScene() const;
  size_t getSceneCount() const { return stack_.size(); }

  // Told when a scene change takes effect: op is "run", "replace", "push" or "pop"; the scene is the
  // new real scene (not the transition carrying it).
  using SceneObserver = std::function<void(const std::string& op, Scene* scene)>;
  void setSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }

  // --- frame loop ---------------------------------------------------------------------------------
  void mainLoop(float dt);
  void setDrawHook(std::function<void(Scene* running)> hook) { drawHook_ = std::move(hook); }
  // Runs first in every frame, paused or not: the texture cache uploads the pictures decoded ahead. An
  // engine service, not the game's: reset() keeps it.
  void setFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }
  void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
  float getAnimationInterval() const { return animationInterval_; }
  // Background and foreground: a stopped loop is not run by the host.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // A paused director still draws but runs no updates, actions or timers.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Ends the application: the host leaves its loop after the current frame.
  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }
  uint64_t getTotalFrames() const { return totalFrames_; }
  float getDeltaTime() const { return deltaTime_; }
  // Seconds of updated (not paused) frames since start.
  double getRunningTime() const { return runningTime_; }
  void setClearColor(const Color4F& color) { clearColor_ = color; }
  const Color4F& getClearColor() const { return clearColor_; }

  // --- sizes --------------------------------------------------------------------------------------
  // The host's drawable size in pixels: the frame fills the whole surface.
  void setFrameSize(const Size& pixels);
  // The frame placed inside a larger drawing surface (pixels, origin bottom left): a desktop window of
  // another shape shows the game whole in `frame` and a backdrop around it.
  void setFramePlacement(const Size& surface, const Rect& frame);
  const Size& getFrameSize() const { return frameSize_; }
  const Size& getSurfaceSize() const { return surfaceSize_; }
  // Where the frame sits in the surface (pixels, origin bottom left).
  Rect getFrameRect() const { return {frameOrigin_, frameSize_}; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return visibleSize_; }
  Vec2 getVisibleOrigin() const { return visibleOrigin_; }
  // Pixels per design unit on x and y.
  Vec2 getFrameScale() const { return frameScale_; }
  // The area of the frame (pixels, origin bottom left) the design area maps to; may exceed the frame.
  Rect getViewport() const { return viewport_; }
  // A point of the frame in pixels (origin top left, as windows report them) in design coordinates.
  Vec2 convertFrameToDesign(const Vec2& pixel) const;
  // A point of the whole surface in pixels (origin top left) in design coordinates.
  Vec2 convertSurfaceToDesign(const Vec2& pixel) const;
  // The other way: where a design point is on the surface (pixels, origin top left), e.g. for a test
  // that taps a node as a player's pointer would.
  Vec2 convertDesignToSurface(const Vec2& design) const;

  // --- tests --------------------------------------------------------------------------------------
  // Ends every scene, drops all timers, actions and listeners, drains the pool: a fresh engine.
  void reset();

  // Called by a transition when it has carried its scene in.
  void finishTransition(TransitionScene* transition);

 private:
  Director();
  void requestScene(Scene* next, const char* op);
  void applyNextScene();
  void leaveScene(Scene* scene, bool cleanup);
  bool inStack(const Scene* scene) const;
  void updateViewport();

  Scheduler* scheduler_;
  ActionManager* actionManager_;
  EventDispatcher* eventDispatcher_;
  TouchInput touchInput_;

  std::vector<RefPtr<Scene>> stack_;
  RefPtr<Scene> runningScene_;
  RefPtr<Scene> nextScene_;
  std::string nextOp_;
  SceneObserver sceneObserver_;

  std::function<void(Scene*)> drawHook_;
  std::function<void()> frameStartHook_;
  float animationInterval_ = 1.0f / 60.0f;
  bool animating_ = true;
  bool paused_ = false;
  bool ended_ = false;
  uint64_t totalFrames_ = 0;
  float deltaTime_ = 0;
  double runningTime_ = 0;
  Color4F clearColor_{0, 0, 0, 0};

  // No frame until the host sets one (from its Application's default frame size or its command line);
  // until the game sets a design resolution, the design area is the frame itself.
  Size frameSize_;
  Size surfaceSize_;
  Vec2 frameOrigin_;
  Size designSize_;
  bool designSet_ = false;
  ResolutionPolicy policy_ = ResolutionPolicy::noBorder;
  Size visibleSize_;
  Vec2 visibleOrigin_;
  Vec2 frameScale_{1, 1};
  Rect viewport_;
};

}  // namespace whisk
