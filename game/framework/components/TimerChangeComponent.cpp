/*
 * Lays the frame sprites over the owner and steps through them with one repeating timer. start()
 * schedules it, each changeUpdate() advances index_ and cross-fades, and the end of the last fade
 * calls finish(), which gives the owner the last picture and removes the sprites. stop() and
 * start() hold and release timer, owner actions and looped sound together. Frames have to be set
 * before start(), and set again for another run.
 */
#include "game/framework/components/TimerChangeComponent.h"

#include "engine/actions/Actions.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"

DYN_IMPLEMENT_CLASS(TimerChangeComponent)

using namespace ComponentEvents;

namespace {
const std::string kChangeSelector = "changeUpdate";
}

void TimerChangeComponent::setFrameFile(const std::vector<std::string>& files) {
  std::vector<whisk::Sprite*> frames;
  for (const std::string& file : files) {
    if (whisk::Sprite* frame = whisk::Sprite::create(file)) frames.push_back(frame);
  }
  setFrames(frames);
}

void TimerChangeComponent::setFrames(const std::vector<whisk::Sprite*>& frames) {
  // Makes the next step the first one again; a timer already scheduled is left running.
  index_ = -1;
  removeFrames();
  for (whisk::Sprite* frame : frames) {
    if (!frame) continue;
    frame->setName(kFrameName);
    frame->setOpacity(0);
    frames_.emplace_back(frame);
  }
  if (getOwner()) addFramesToOwner();
}

void TimerChangeComponent::addFramesToOwner() {
  whisk::Node* owner = getOwner();
  const whisk::Size& size = owner->getContentSize();
  for (auto& frame : frames_) {
    // Frames may be set before or after attachment, so this can meet sprites already placed.
    if (frame->getParent()) continue;
    frame->setPosition(size.width * 0.5f, size.height * 0.5f);
    owner->addChild(frame.get(), 1);
  }
}

void TimerChangeComponent::removeFrames() {
  for (auto& frame : frames_) frame->removeFromParent();
  frames_.clear();
}

void TimerChangeComponent::onAdd() {
  LQComponent::onAdd();
  addFramesToOwner();
}

void TimerChangeComponent::onRemove() {
  // Unlike removeFrames(), this keeps the list, so a later onAdd() puts the same sprites back.
  for (auto& frame : frames_) frame->removeFromParent();
  LQComponent::onRemove();
}

void TimerChangeComponent::onResume() {
  LQComponent::onResume();
  // The base call wakes every timer of this component, so a stopped one is paused again
  // afterwards.
  if (stopped_) getComponentScheduler()->pauseTarget(this);
}

void TimerChangeComponent::start() {
  whisk::Node* owner = getOwner();
  // With no frames this compares -1 with -1 and returns. The cast keeps the subtraction signed; an
  // unsigned 0 - 1 would wrap.
  if (!isEnabled() || !owner || index_ >= static_cast<int>(frames_.size()) - 1) return;
  playSound();
  stopped_ = false;
  if (!isSchedule(kChangeSelector)) schedule(kChangeSelector, [this](float dt) { changeUpdate(dt); }, delayPerUnit_);
  // A stop() before the first start() paused the target already: the new timer must not stay paused.
  if (isRunning()) getComponentScheduler()->resumeTarget(this);
  owner->getActionManager()->resumeTarget(owner);
}

void TimerChangeComponent::stop() {
  pauseSound();
  stopped_ = true;
  getComponentScheduler()->pauseTarget(this);
  if (whisk::Node* owner = getOwner()) owner->getActionManager()->pauseTarget(owner);
}

void TimerChangeComponent::changeUpdate(float) {
  whisk::Node* owner = getOwner();
  const int last = static_cast<int>(frames_.size()) - 1;
  if (!owner || index_ >= last) {
    // Nothing is left to show (a single frame has nothing to cross-fade into): the timer ends here.
    unSchedule(kChangeSelector);
    return;
  }
  whisk::RefPtr<TimerChangeComponent> self(this);  // FrameChange's listeners may remove us
  // The frames are children of the owner: with cascading on, they would fade out with it. For the
  // same reason its other children need their own fades below.
  owner->setCascadeOpacityEnabled(false);
  ++index_;
  whisk::Sprite* frame = frames_[index_].get();
  if (index_ == 0) {
    for (whisk::Node* child : owner->getChildren()) {
      if (child->getName() != kFrameName) child->runAction(whisk::FadeTo::create(kFadeDuration, 0));
    }
    owner->runAction(whisk::FadeTo::create(kFadeDuration, 0));
    frame->setOpacity(100);
    frame->runAction(whisk::FadeTo::create(kFadeDuration, 255));
  } else {
    frames_[index_ - 1]->runAction(whisk::FadeTo::create(kFadeDuration, 0));
    frame->setOpacity(100);
    if (index_ == last) {
      // The captured self keeps the component alive while the action exists, even if it is
      // detached meanwhile.
      frame->runAction(whisk::Sequence::create(whisk::FadeTo::create(kFadeDuration, 255),
                                               whisk::CallFunc::create(whisk::whileOnStage(frame, [self] {
                                                 if (self->getOwner()) self->finish();
                                               }))));
    } else {
      frame->runAction(whisk::FadeTo::create(kFadeDuration, 255));
    }
  }
  dispatcherEventWithData(FrameChange, index_);
}

void TimerChangeComponent::finish() {
  whisk::Node* owner = getOwner();
  // Also ends a fade-out still running on the owner, which would overwrite the opacity restored
  // below.
  owner->stopAllActions();
  unSchedule(kChangeSelector);
  if (auto* sprite = dynamic_cast<whisk::Sprite*>(owner)) {
    if (whisk::SpriteFrame* picture = frames_.back()->getSpriteFrame()) sprite->setSpriteFrame(picture);
  }
  // Comes after the picture is taken from the last frame. index_ keeps its value, so start() does
  // nothing until setFrames() resets it.
  removeFrames();
  owner->setOpacity(255);
  stopSound();
  dispatcherEvent(FrameChangeeEnd);
}
