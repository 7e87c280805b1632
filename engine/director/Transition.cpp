/*
 * Plays a scene change as a scene of its own. The update step turns elapsed time into a progress
 * t, the subclass's apply moves, hides or covers the two scenes for that t, and visit draws them.
 * When t reaches 1 the director is told, and handOver closes the run; abort closes one that was
 * cut short. Both undo what apply did to the scenes before passing on their exit calls.
 */
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorCover.h"

namespace whisk {

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene) {
    log("Transition: the scene to carry in is null");
    return false;
  }
  if (!Scene::init()) return false;
  // A negative duration becomes 0, which update treats as complete on its first call.
  duration_ = std::max(0.0f, duration);
  inScene_ = scene;
  return true;
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  inputLock_ = InputLock::take("transition");
  if (outScene_) outScene_->onExitTransitionDidStart();
  inScene_->onEnter();
  // Sets the starting picture now, so the new scene is not drawn at its resting place before the
  // first update.
  apply(0.0f);
  scheduleUpdate();
}

void TransitionScene::update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  // With a duration of 0.5 and 0.25 elapsed, t is 0.5; a late frame is capped at 1, and a zero
  // duration skips the division.
  float t = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f;
  apply(t);
  if (t >= 1.0f) {
    // Set before the call, so no further update can report the end twice.
    finished_ = true;
    Director::getInstance()->finishTransition(this);
  }
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform) {
  Scene* under = inSceneOnTop() ? outScene_.get() : inScene_.get();
  Scene* over = inSceneOnTop() ? inScene_.get() : outScene_.get();
  if (under) under->visit(renderer, parentTransform);
  if (over) over->visit(renderer, parentTransform);
  Scene::visit(renderer, parentTransform);  // the transition's own children (a colour cover) on top
}

void TransitionScene::restoreScenes() {
  for (Scene* scene : {inScene_.get(), outScene_.get()}) {
    if (!scene) continue;
    scene->setPosition(0, 0);
    scene->setVisible(true);
  }
}

void TransitionScene::handOver(bool cleanupOutScene) {
  // The exit calls may drop the last outside reference, yet members are still used below.
  RefPtr<TransitionScene> keep(this);
  restoreScenes();
  unscheduleUpdate();
  onExitTransitionDidStart();
  onExit();
  cleanup();
  inputLock_.release();
  if (outScene_) {
    outScene_->onExit();
    if (cleanupOutScene) outScene_->cleanup();
  }
  inScene_->onEnterTransitionDidFinish();
  outScene_ = nullptr;
}

void TransitionScene::abort(bool cleanupOutScene, bool cleanupInScene) {
  RefPtr<TransitionScene> keep(this);
  restoreScenes();
  onExit();
  cleanup();
  inputLock_.release();
  if (outScene_) {
    if (outScene_->isRunning()) outScene_->onExit();
    if (cleanupOutScene) outScene_->cleanup();
  }
  // The new scene may not have entered yet, so it gets exit calls only if it is running.
  if (inScene_->isRunning()) {
    inScene_->onExitTransitionDidStart();
    inScene_->onExit();
  }
  if (cleanupInScene) inScene_->cleanup();
  outScene_ = nullptr;
}

// --- slide in from the right -----------------------------------------------------------------------

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
  return createAutoreleased<TransitionSlideInR>(duration, scene);
}

// At t = 0.5 eased is 0.75: with a width of 400 the new scene is at 100 and the old at -300,
// always one width apart.
void TransitionSlideInR::apply(float t) {
  // Ease out: the new scene arrives fast and settles gently.
  float eased = 1.0f - (1.0f - t) * (1.0f - t);
  float width = getContentSize().width;
  inScene_->setPositionX(width * (1.0f - eased));
  if (outScene_) outScene_->setPositionX(-width * eased);
}

// --- fade through a colour -------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
  if (!initWithDuration(duration, scene)) return false;
  cover_ = ColorCover::create(color, getContentSize());
  if (!cover_) return false;
  addChild(cover_);
  return true;
}

void TransitionFade::apply(float t) {
  bool firstHalf = t < 0.5f;
  // Coverage is 0.5 (opacity 128) at both t = 0.25 and t = 0.75, and full at 0.5, where the
  // visible scene is swapped unseen.
  float coverage = firstHalf ? t * 2.0f : (1.0f - t) * 2.0f;
  cover_->setOpacity(static_cast<uint8_t>(std::clamp(coverage, 0.0f, 1.0f) * 255.0f + 0.5f));
  if (outScene_) outScene_->setVisible(firstHalf);
  inScene_->setVisible(!firstHalf);
}

}  // namespace whisk
