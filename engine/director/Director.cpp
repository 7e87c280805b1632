/*
 * Steps the game frame by frame and decides which scene is on stage. The scene calls edit the
 * stack at once but file the change itself as a request in nextScene_ and nextOp_; mainLoop
 * carries out the latest request once the scheduler has run, and a finished transition files one
 * of its own through finishTransition. Whether a departing scene is cleaned up or merely exited
 * depends on whether the stack still holds it. The size setters meet in updateViewport, which
 * derives the visible area and the scale and viewport that the point conversions read.
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace whisk {

Director* Director::getInstance() {
  // Never destroyed: nodes destroyed during static teardown still reach the services.
  static Director* instance = new Director();
  return instance;
}

// touchInput_ is built from eventDispatcher_, so the dispatcher must stay declared before it in
// the class: members are initialised in declaration order.
Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()),
      touchInput_(eventDispatcher_) {
  ActionManager* actions = actionManager_;
  scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false, [actions](float dt) { actions->update(dt); });
}

// --- scenes ----------------------------------------------------------------------------------------

Scene* Director::getTargetScene() const {
  // A pending request wins over the running scene, so right after replaceScene the answer is
  // already the new scene.
  if (nextScene_) {
    if (auto* transition = dynamic_cast<TransitionScene*>(nextScene_.get())) return transition->getInScene();
    return nextScene_.get();
  }
  if (auto* transition = dynamic_cast<TransitionScene*>(runningScene_.get())) return transition->getInScene();
  return runningScene_.get();
}

bool Director::inStack(const Scene* scene) const {
  return std::any_of(stack_.begin(), stack_.end(), [scene](const RefPtr<Scene>& s) { return s.get() == scene; });
}

namespace {
// The real scene a request puts on the stack: a transition carries it.
Scene* realScene(Scene* scene) {
  // A null scene passes through as null, which replaceScene relies on when nothing runs yet.
  auto* transition = dynamic_cast<TransitionScene*>(scene);
  return transition ? transition->getInScene() : scene;
}
}  // namespace

void Director::requestScene(Scene* next, const char* op) {
  // The scene on stage is being left from this moment, not from the next frame: a call-back bound
  // through whileOnStage that falls later in this very frame (a step's own delayed move) stays quiet.
  Scene* onStage = runningScene_.get();
  if (auto* transition = dynamic_cast<TransitionScene*>(onStage)) onStage = transition->getInScene();
  // The mark is taken back when the request leads to the scene already on stage: a push and then a
  // pop within one frame marks it with true, then with false.
  if (onStage) onStage->markLeavingStage(onStage != realScene(next));
  // A scene asked for earlier in this frame that never ran is simply dropped.
  nextScene_ = next;
  nextOp_ = op;
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("Director::runWithScene: the scene is null");
    return;
  }
  if (!stack_.empty()) {
    log("Director::runWithScene: a scene already runs; replacing it");
    replaceScene(scene);
    return;
  }
  stack_.emplace_back(realScene(scene));
  requestScene(scene, "run");
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    log("Director::replaceScene: the scene is null");
    return;
  }
  // The two methods hand over to each other, but cannot loop: this one does so with an empty
  // stack, runWithScene with a filled one.
  if (stack_.empty()) {
    runWithScene(scene);
    return;
  }
  // Holds the old top while its stack slot is overwritten, as that slot may have had the last
  // reference.
  RefPtr<Scene> replaced = stack_.back();
  stack_.back() = realScene(scene);
  // A scene under the top (after a pop to the root) that is not running leaves the stack here.
  if (replaced.get() != runningScene_.get() && replaced.get() != realScene(runningScene_.get()) &&
      !replaced->isRunning()) {
    // A running scene is left for applyNextScene, which finds it gone from the stack and cleans it
    // up after its exit.
    replaced->cleanup();
  }
  requestScene(scene, "replace");
}

void Director::pushScene(Scene* scene) {
  if (!scene) {
    log("Director::pushScene: the scene is null");
    return;
  }
  // The scene below keeps its place in the stack, so applyNextScene exits it without cleanup and a
  // later pop can enter it again.
  stack_.emplace_back(realScene(scene));
  requestScene(scene, "push");
}

void Director::popScene() {
  if (stack_.size() < 2) {
    log("Director::popScene: there is no scene below the running one");
    return;
  }
  // If the popped scene is running, runningScene_ still retains it until the change takes effect.
  stack_.pop_back();
  requestScene(stack_.back().get(), "pop");
}

// With A, B, C and D stacked and D running, D is popped and left for applyNextScene, C and B are
// cleaned up here, and A is requested as a single "pop".
void Director::popToRootScene() {
  if (stack_.size() < 2) return;
  while (stack_.size() > 1) {
    RefPtr<Scene> popped = stack_.back();
    stack_.pop_back();
    // The running scene leaves when the change takes effect; the others never ran again.
    if (popped.get() != realScene(runningScene_.get()) && !popped->isRunning()) popped->cleanup();
  }
  requestScene(stack_.back().get(), "pop");
}

void Director::leaveScene(Scene* scene, bool cleanup) {
  if (scene->isRunning()) {
    scene->onExitTransitionDidStart();
    scene->onExit();
  }
  if (cleanup) scene->cleanup();
}

void Director::applyNextScene() {
  // The request is moved out before any scene is called, so a scene change asked for inside
  // onEnter or onExit is kept as a new request for the next frame instead of being overwritten.
  RefPtr<Scene> next = std::move(nextScene_);
  std::string op = std::move(nextOp_);
  RefPtr<Scene> previous = runningScene_;
  auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());

  // Take the old scene off the stage, unless the new one is the transition that carries it out.
  if (auto* runningTransition = dynamic_cast<TransitionScene*>(previous.get())) {
    // The normal end of a transition: its new scene already entered when it began, so it is not
    // entered again, and the observer, told at that time, is not called twice. The outgoing
    // scene's flag is false after a push, since the stack still holds it.
    if (runningTransition->isFinished() && runningTransition->getInScene() == next.get()) {
      runningScene_ = next;
      runningTransition->handOver(!inStack(runningTransition->getOutScene()));
      return;
    }
    // The transition was interrupted by another request. Each of its two scenes is judged
    // separately by the stack, and clearing previous keeps the transition from being handed on as
    // an outgoing scene.
    runningTransition->abort(!inStack(runningTransition->getOutScene()), !inStack(runningTransition->getInScene()));
    previous = nullptr;
  }
  // When a transition comes next, the old scene stays running here and is passed to it as the
  // outgoing scene below.
  if (previous && !nextTransition) leaveScene(previous.get(), !inStack(previous.get()));

  runningScene_ = next;
  // Touches that began on the old scene must not go on into the new one.
  touchInput_.cancelAll();
  if (nextTransition) {
    nextTransition->setOutScene(previous.get());
    nextTransition->onEnter();
    nextTransition->onEnterTransitionDidFinish();
  } else if (next && !next->isRunning()) {
    next->onEnter();
    next->onEnterTransitionDidFinish();
  }
  if (sceneObserver_) sceneObserver_(op, realScene(next.get()));
}

void Director::finishTransition(TransitionScene* transition) {
  // A transition that is no longer on stage has no say in what runs next.
  if (runningScene_.get() != transition) return;
  // Unless something else was asked for meanwhile, the carried scene takes over.
  if (!nextScene_) {
    nextScene_ = transition->getInScene();
    // The hand-over is not a new operation, so it carries no name from an earlier request.
    nextOp_.clear();
  }
}

// --- frame loop ------------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
  if (ended_) return;
  ++totalFrames_;
  if (frameStartHook_) frameStartHook_();
  deltaTime_ = paused_ ? 0.0f : dt;
  if (!paused_) {
    runningTime_ += dt;
    scheduler_->update(dt);
  }
  // Outside the pause check, so a paused director still changes scenes. Coming before the draw
  // hook, it lets the new scene be drawn in this same frame.
  if (nextScene_) applyNextScene();
  if (drawHook_) drawHook_(runningScene_.get());
  // Drained last, so objects autoreleased during the updates live until the frame is drawn.
  AutoreleasePool::current().drain();
}

// --- sizes -----------------------------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) { setFramePlacement(pixels, {Vec2(), pixels}); }

void Director::setFramePlacement(const Size& surface, const Rect& frame) {
  surfaceSize_ = surface;
  frameOrigin_ = frame.origin;
  frameSize_ = frame.size;
  updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) {
    log("Director::setDesignResolutionSize: %g x %g is not a size", width, height);
    return;
  }
  designSize_ = {width, height};
  designSet_ = true;
  policy_ = policy;
  updateViewport();
}

void Director::updateViewport() {
  // Without a design size the frame stands in for it, which gives a scale of 1 on both axes.
  if (!designSet_) designSize_ = frameSize_;
  if (designSize_.width <= 0 || designSize_.height <= 0) return;
  float scaleX = frameSize_.width / designSize_.width;
  float scaleY = frameSize_.height / designSize_.height;
  // For a 1200 x 600 frame and an 800 x 600 design the scales are 1.5 and 1. noBorder takes 1.5:
  // the viewport is 1200 x 900 at (0, -150), and the visible area 800 x 400 at (0, 100). showAll
  // takes 1: the viewport is 800 x 600 at (200, 0), with everything visible. exactFit keeps both
  // scales.
  if (policy_ == ResolutionPolicy::noBorder) scaleX = scaleY = std::max(scaleX, scaleY);
  if (policy_ == ResolutionPolicy::showAll) scaleX = scaleY = std::min(scaleX, scaleY);
  frameScale_ = {scaleX, scaleY};
  Size viewportSize{designSize_.width * scaleX, designSize_.height * scaleY};
  viewport_ = {(frameSize_.width - viewportSize.width) * 0.5f, (frameSize_.height - viewportSize.height) * 0.5f,
               viewportSize.width, viewportSize.height};
  if (policy_ == ResolutionPolicy::noBorder) {
    visibleSize_ = {frameSize_.width / scaleX, frameSize_.height / scaleY};
  } else {
    visibleSize_ = designSize_;
  }
  visibleOrigin_ = {(designSize_.width - visibleSize_.width) * 0.5f, (designSize_.height - visibleSize_.height) * 0.5f};
}

// Flips y to a bottom-left origin, then undoes the viewport's offset and scale. In the noBorder
// example of updateViewport, pixel (600, 300) gives (600 / 1.5, (300 + 150) / 1.5), the design
// centre (400, 300).
Vec2 Director::convertFrameToDesign(const Vec2& pixel) const {
  float flippedY = frameSize_.height - pixel.y;
  return {(pixel.x - viewport_.origin.x) / frameScale_.x, (flippedY - viewport_.origin.y) / frameScale_.y};
}

Vec2 Director::convertSurfaceToDesign(const Vec2& pixel) const {
  // The frame's top edge sits this far below the surface's.
  float frameTop = surfaceSize_.height - (frameOrigin_.y + frameSize_.height);
  return convertFrameToDesign({pixel.x - frameOrigin_.x, pixel.y - frameTop});
}

// Takes the steps of convertSurfaceToDesign in reverse: scale, viewport offset, flip, then the
// frame's place in the surface. A change to one must be mirrored in the other.
Vec2 Director::convertDesignToSurface(const Vec2& design) const {
  float frameTop = surfaceSize_.height - (frameOrigin_.y + frameSize_.height);
  float flippedY = design.y * frameScale_.y + viewport_.origin.y;
  return {design.x * frameScale_.x + viewport_.origin.x + frameOrigin_.x, frameSize_.height - flippedY + frameTop};
}

// --- tests -----------------------------------------------------------------------------------------

void Director::reset() {
  nextScene_ = nullptr;
  touchInput_.cancelAll();
  if (runningScene_) {
    if (auto* transition = dynamic_cast<TransitionScene*>(runningScene_.get())) {
      // Both scenes are cleaned up whatever the stack says, because the stack is emptied below.
      transition->abort(true, true);
    } else {
      leaveScene(runningScene_.get(), true);
    }
  }
  for (auto& scene : stack_) {
    if (scene->isRunning()) leaveScene(scene.get(), true);
  }
  runningScene_ = nullptr;
  stack_.clear();
  actionManager_->removeAllActions();
  eventDispatcher_->removeAllEventListeners();
  eventDispatcher_->clearInputLocks();
  ActionManager* actions = actionManager_;
  scheduler_->unscheduleAll();
  // unscheduleAll has also removed the action manager's own update, so it is registered again as
  // in the constructor; without it no action would advance.
  scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false, [actions](float dt) { actions->update(dt); });
  scheduler_->setTimeScale(1.0f);
  sceneObserver_ = nullptr;
  drawHook_ = nullptr;
  paused_ = false;
  ended_ = false;
  animating_ = true;
  AutoreleasePool::current().drain();
}

}  // namespace whisk
