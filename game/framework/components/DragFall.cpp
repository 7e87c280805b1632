/*
 * Carries a container from the drag to the running stream and back to rest. Move events of the
 * drag built in init reach onDragMove, which on arrival either runs the pose and then pours, or
 * goes through moveToTiltPose and waits for the tilt's end event in onTiltEnd. Both routes finish
 * in pouring, and the end event raised on the component leads to fallEnd. The routes share
 * frameStatus_, which onAdd guarantees before a pour can use it, and pourAngle_, which
 * moveToTiltPose sets and onTiltEnd reads.
 */
#include "game/framework/components/DragFall.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/WeakNode.h"
#include "game/framework/components/MoveHideShade.h"
#include "game/framework/components/TouchAccleRoteComponent.h"

DYN_IMPLEMENT_CLASS(DragFall)

using namespace ComponentEvents;
using whisk::studio::NodeKeyFrame;
using whisk::studio::TrackProperty;

const std::string DragFall::fallingAnimation = "pouring";
const std::string DragFall::pourEndAnimation = "pourEnd";

namespace {
// Degrees either way that the tilt has to cover; a steeper pose is clamped to this, and onTiltEnd
// makes up the rest.
constexpr float kTiltLimit = 55;
constexpr float kPourEndDuration = 0.6f;
constexpr float kTurnToAngleDuration = 0.3f;

// Degrees reduced to (-180, 180], as a whole number.
float normaliseAngle(float degrees) {
  // fmod keeps the sign, so one correction by a full turn is enough: 270 becomes -90, and -180
  // becomes 180.
  float angle = std::fmod(std::round(degrees), 360.0f);
  if (angle > 180) angle -= 360;
  if (angle <= -180) angle += 360;
  return angle;
}
}  // namespace

DragFall::~DragFall() {
  // The listener's call-back holds a raw pointer to this component, so it must not stay on a drag
  // that outlives us.
  if (MoveHideShade* drag = getDragComponent()) drag->removeListner(dragListener_.get());
}

bool DragFall::init() {
  if (!LQComponent::init()) return false;
  MoveHideShade* drag = MoveHideShade::create();
  drag->setMoveType(MoveToTarget);
  addComponent(drag);
  addListners(FallThingfallEnd, [this](LQComponent*, OperateListner*) { fallEnd(); });
  dragListener_ = OperateListner::create();
  dragListener_->setKey(ComponentTouchMove);
  dragListener_->setCallBack([this](LQComponent*, OperateListner*) { onDragMove(); });
  drag->addListners(dragListener_.get());
  return true;
}

void DragFall::onAdd() {
  // Waits until there is an owner, because the poses are looked up by the owner's name; a status
  // set beforehand is kept.
  if (!frameStatus_) frameStatus_ = FrameStatus::create(getOwner()->getName());
  LQComponent::onAdd();
}

void DragFall::onExit() {
  if (frameStatus_) {
    // Both ways the container's poses stay readable from the cache.
    frameStatus_->searchFrame(fallingAnimation);
    frameStatus_->searchFrame(pourEndAnimation);
    if (autoRemoveFrameStatus_) {
      frameStatus_->remove();
    } else {
      // The timeline keeps the container alive and we keep the timeline: off the stage we let go of it,
      // or neither would ever be freed.
      frameStatus_->setSearchAction(nullptr);
    }
  }
  LQComponent::onExit();
}

MoveHideShade* DragFall::getDragComponent() const {
  // The cast relies on components being stored under their class name.
  return static_cast<MoveHideShade*>(getComponent(MoveHideShade::_classInfo.className));
}

TouchAccleRoteComponent* DragFall::getTiltComponent() const {
  return static_cast<TouchAccleRoteComponent*>(getComponent(TouchAccleRoteComponent::_classInfo.className));
}

void DragFall::setTargetRect(const whisk::Rect& worldRect) { getDragComponent()->setTarget(LQRect::create(worldRect)); }

void DragFall::setCheckPoint(const whisk::Vec2& fraction) { getDragComponent()->setCheckPoint(fraction); }

bool DragFall::checkInlimit() const { return getDragComponent()->checkInlimit(); }

// --- reaching the bowl ---------------------------------------------------------------------------

void DragFall::onDragMove() {
  whisk::Node* owner = getOwner();
  // Runs on each drag movement, so until the check point is inside the target this is the usual
  // way out.
  if (!owner || !checkInlimit()) return;
  getDragComponent()->setEnabled(false);
  // Actions still running on the owner would compete with the pose for its position and rotation.
  owner->stopAllActions();
  if (needGravity_) {
    moveToTiltPose();
    return;
  }
  // A component is no node: its call-backs keep the component itself (it is small and owns no screen)
  // and are bound to its owner's stage, so a container on its way out pours nothing.
  whisk::RefPtr<DragFall> self(this);
  whisk::FiniteTimeAction* pour = whisk::CallFunc::create(whisk::whileOnStage(owner, [self] {
    if (self->getOwner()) self->pouring();
  }));
  whisk::ActionInterval* pose = frameStatus_->createAction(moveToTargetTime_, fallingAnimation);
  // Without a pose the container pours right where it was stopped.
  owner->runAction(pose ? static_cast<whisk::Action*>(whisk::Sequence::create(pose, pour)) : pour);
}

void DragFall::moveToTiltPose() {
  whisk::Node* owner = getOwner();
  std::vector<whisk::FiniteTimeAction*> moves;
  // The current rotation stands in when the pose has no rotation of its own.
  float angle = owner->getRotation();
  for (const NodeKeyFrame& key : frameStatus_->searchFrame(fallingAnimation)) {
    const whisk::Vec2& xy = key.frame.xy;
    switch (key.property) {
      case TrackProperty::position: moves.push_back(whisk::MoveTo::create(moveToTargetTime_, xy)); break;
      case TrackProperty::scale: moves.push_back(whisk::ScaleTo::create(moveToTargetTime_, xy.x, xy.y)); break;
      // Rotation is only noted, not queued as a move, since the tilt is what turns the container.
      case TrackProperty::rotation: angle = key.frame.value; break;
      case TrackProperty::skew:
        // Two nearly equal skews are a rotation in disguise: (-40, -40) gives an angle of -40 and
        // no SkewTo.
        if (FrameStatus::isRotationSkew(xy)) {
          angle = xy.x;
        } else {
          moves.push_back(whisk::SkewTo::create(moveToTargetTime_, xy.x, xy.y));
        }
        break;
      default: break;
    }
  }
  pourAngle_ = normaliseAngle(angle);

  TouchAccleRoteComponent* tilt = TouchAccleRoteComponent::create();
  tilt->setEndRote(std::clamp(pourAngle_, -kTiltLimit, kTiltLimit));
  addComponent(tilt);
  // Off while the container travels, so that tilting cannot turn it before it arrives.
  tilt->setEnabled(false);

  whisk::RefPtr<DragFall> self(this);
  whisk::RefPtr<TouchAccleRoteComponent> keptTilt(tilt);
  auto* arrive = whisk::CallFunc::create(whisk::whileOnStage(owner, [self, keptTilt] {
    if (!self->getOwner()) return;
    keptTilt->setEnabled(true);
    // A raw pointer: the tilt belongs to us, and its listeners go when we detach it.
    DragFall* fall = self.get();
    keptTilt->addListners(ACCLE_ROTE_END, [fall](LQComponent*, OperateListner* listener) { fall->onTiltEnd(listener); });
  }));
  // A pose may hold nothing but a rotation, which leaves no moves to spawn.
  if (moves.empty()) {
    owner->runAction(arrive);
  } else {
    owner->runAction(whisk::Sequence::create(whisk::Spawn::create(moves), arrive));
  }
}

void DragFall::onTiltEnd(OperateListner* listener) {
  // The tilt can reach its end again after coming back, and a second arrival must not pour twice.
  listener->setEnable(false);
  if (TouchAccleRoteComponent* tilt = getTiltComponent()) tilt->setEnabled(false);
  whisk::Node* owner = getOwner();
  if (!owner) return;
  whisk::RefPtr<DragFall> self(this);
  auto* pour = whisk::CallFunc::create(whisk::whileOnStage(owner, [self] {
    if (self->getOwner()) self->pouring();
  }));
  // With a closing pose the stream starts at once and the pose plays under it, followed by a 1.2
  // second sway that ends 10 units to the right and 10 degrees further round. Without one the
  // container first turns to the full angle, for example from -55 to -80, and pours only then.
  if (whisk::ActionInterval* pourEnd = frameStatus_->createAction(kPourEndDuration, pourEndAnimation)) {
    auto* wobble = whisk::Spawn::create(
        whisk::Sequence::create(whisk::MoveBy::create(0.6f, {-30, 0}), whisk::MoveBy::create(0.6f, {40, 0})),
        whisk::RotateBy::create(1.2f, -10));
    owner->runAction(whisk::Sequence::create(pour, pourEnd, wobble));
  } else {
    owner->runAction(whisk::Sequence::create(whisk::RotateTo::create(kTurnToAngleDuration, pourAngle_), pour));
  }
}

// --- pouring -------------------------------------------------------------------------------------

whisk::Node* DragFall::restingPicture() const {
  whisk::Node* owner = getOwner();
  if (whisk::Node* noshade = owner->getChildByName("noshade")) return noshade;
  if (whisk::Node* moving = owner->getChildByName("moving")) return moving;
  // The owner is about to be made transparent, and with cascading on its "pouring" child would
  // vanish with it.
  owner->setCascadeOpacityEnabled(false);
  return owner;
}

void DragFall::showPouring() {
  whisk::Node* owner = getOwner();
  whisk::Node* pouringPicture = owner ? owner->getChildByName("pouring") : nullptr;
  // With no picture to swap in, the resting one must stay visible.
  if (!pouringPicture) return;
  restingPicture()->setOpacity(0);
  pouringPicture->setOpacity(255);
}

void DragFall::hidePouring() {
  whisk::Node* owner = getOwner();
  whisk::Node* pouringPicture = owner ? owner->getChildByName("pouring") : nullptr;
  if (!pouringPicture) return;
  restingPicture()->setOpacity(255);
  pouringPicture->setOpacity(0);
}

void DragFall::pouring() {
  whisk::Node* owner = getOwner();
  if (!owner) return;
  showPouring();
  if (whisk::Node* inner = owner->getChildByName("inner")) inner->runAction(whisk::ScaleTo::create(1.0f, 0.7f, 0.5f));
  playSound();
  if (auto* stream = dynamic_cast<whisk::ParticleSystem*>(owner->getChildByName("particle"))) {
    // Resetting only an idle stream keeps one already flowing from starting over.
    if (!stream->isActive()) stream->resetSystem();
  }
  // Raised last, so listeners find the picture, sound and stream already started.
  dispatcherEvent(FallThingstartFall);
}

// Leaves the pictures as they are; hidePouring swaps them back.
void DragFall::fallEnd() {
  whisk::Node* owner = getOwner();
  if (!owner) return;
  if (auto* stream = dynamic_cast<whisk::ParticleSystem*>(owner->getChildByName("particle"))) {
    if (stream->isActive()) stream->stopSystem();
  }
  stopSound();
}
