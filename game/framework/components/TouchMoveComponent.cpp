/*
 * Moves a node with one finger and decides at release whether it stays or goes back. The first
 * move of a drag records the z-order and, if none is known, the start position; after that the
 * move type picks between shifting by the touch delta and the target test in moveInTargets. A
 * release that misses, or a cancel, in MoveToTarget leads through backToStart to finishBack, which
 * moveBackSchedle also reaches. Both records are optionals, and an empty one means there is
 * nothing to restore.
 */
#include "game/framework/components/TouchMoveComponent.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/WeakNode.h"
#include "game/framework/components/PolygonHelp.h"

DYN_IMPLEMENT_CLASS(TouchMoveComponent)

using namespace ComponentEvents;
using whisk::Vec2;

namespace {
const std::string kMoveBackSelector = "moveBackSchedle";
}

// --- targets -------------------------------------------------------------------------------------

void TouchMoveComponent::setTarget(LQPolygon* target) {
  targets_.clear();
  if (target) targets_.emplace_back(target);
}

void TouchMoveComponent::setTargets(const std::vector<LQPolygon*>& targets) {
  targets_.clear();
  for (LQPolygon* target : targets) {
    // Nulls are dropped because the target loops dereference each entry. Indexes count what is
    // left: from {a, null, b}, b is reported as 1.
    if (target) targets_.emplace_back(target);
  }
}

void TouchMoveComponent::removeTargets(int index) {
  // The targets behind the erased one move down by one, so the index sent with ComponentTouchEnd
  // changes for them.
  if (index >= 0 && index < static_cast<int>(targets_.size())) targets_.erase(targets_.begin() + index);
}

void TouchMoveComponent::removeTargets(LQPolygon* target) {
  // Compares by identity and removes the first match, so a target listed twice is still there
  // once.
  auto it = std::find_if(targets_.begin(), targets_.end(), [target](const auto& t) { return t.get() == target; });
  if (it != targets_.end()) targets_.erase(it);
}

std::vector<LQPolygon*> TouchMoveComponent::getTargets() const {
  std::vector<LQPolygon*> targets;
  for (const auto& target : targets_) targets.push_back(target.get());
  return targets;
}

// --- queries -------------------------------------------------------------------------------------

Vec2 TouchMoveComponent::getCheckPointInPoints(const Vec2& position) const {
  // Takes the check point where the owner stands now and shifts it by the planned movement, so
  // nothing has to be moved for the test. A 100 x 60 node whose lower left corner is at world
  // (200, 100) has its middle at (250, 130); asked about a position 30 further right under an
  // unscaled parent, it gives (280, 130).
  whisk::Node* owner = getOwner();
  if (!owner) return position;
  const whisk::Size& size = owner->getContentSize();
  Vec2 world = owner->convertToWorldSpace(Vec2(checkPoint_.x * size.width, checkPoint_.y * size.height));
  return world + (position - owner->getPosition());
}

int TouchMoveComponent::getTargetIndex(const Vec2& worldPoint) const {
  for (size_t i = 0; i < targets_.size(); ++i) {
    // Where targets overlap the earlier one wins, so their order is their priority.
    if (targets_[i]->containsPoint(worldPoint)) return static_cast<int>(i);
  }
  return -1;
}

bool TouchMoveComponent::checkInlimit() const {
  // Passing the owner's own position makes the shift zero.
  return getOwner() && getTargetIndex(getCheckPointInPoints(getOwner()->getPosition())) >= 0;
}

// --- touches -------------------------------------------------------------------------------------

bool TouchMoveComponent::isCotain(whisk::Touch* touch) { return isPointInNode(getOwner(), touch->getLocation()); }

bool TouchMoveComponent::touchBeganLis(whisk::Touch* touch, whisk::Event*) {
  // A touch refused here is not claimed, so its moves and its end do not arrive.
  if (!isCotain(touch)) return false;
  unSchedule(kMoveBackSelector);
  // The next timed return has to start from zero, or its first step would already cover a large
  // part of the way.
  returnElapsed_ = 0;
  touching_ = true;
  dispatcherEvent(ComponentTouchBegan);
  return true;
}

void TouchMoveComponent::bringToFront() {
  whisk::Node* owner = getOwner();
  if (whisk::Node* parent = owner->getParent()) parent->reorderChild(owner, kDraggedZOrder);
}

void TouchMoveComponent::touchMoveLis(whisk::Touch* touch, whisk::Event*) {
  whisk::Node* owner = getOwner();
  // Saved once per drag, before the node is raised; saving again on a later move would record
  // kDraggedZOrder as the old order. A tap without a move leaves the order alone.
  if (brintTop_ && !oldZorder_) {
    oldZorder_ = owner->getLocalZOrder();
    bringToFront();
  }
  // Filled only while unset, so a position given through setOrnagnalPos, or recorded by an earlier
  // drag, stays the return point.
  if (!ornagnalPos_) ornagnalPos_ = owner->getPosition();
  if (moveType_ == MoveInTargets) {
    moveInTargets(touch);
    return;
  }
  // Raises the node again if its z-order was changed during the drag.
  if (brintTop_ && owner->getLocalZOrder() != kDraggedZOrder) bringToFront();
  owner->setPosition(owner->getPosition() + touch->getDelta());
  dispatcherEventWithData(ComponentTouchMove, touch->getDelta());
}

void TouchMoveComponent::moveInTargets(whisk::Touch* touch) {
  whisk::Node* owner = getOwner();
  whisk::Node* parent = owner->getParent();
  // The node is placed at the finger, not shifted by the delta. After a stretch outside the
  // targets it therefore meets the finger again instead of lagging behind by the refused moves.
  Vec2 position = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  int target = -1;
  if (!checkPolygon_) {
    target = getTargetIndex(getCheckPointInPoints(position));
  } else {
    const whisk::Size& size = owner->getContentSize();
    // Shifts the outline as if the node's centre were under the finger. With a 100 x 60 node and
    // the finger at (70, 40) in its space, the offset is (20, 10).
    Vec2 offset = owner->convertToNodeSpace(touch->getLocation()) - Vec2(size.width * 0.5f, size.height * 0.5f);
    std::vector<Vec2> outline = checkPolygon_->getPoints();
    for (Vec2& point : outline) point += offset;
    outline = PolygonHelp::convertoWordPoints(owner, outline);
    for (size_t i = 0; i < targets_.size(); ++i) {
      // Each target is tested alone, so an outline spread over two of them fits neither.
      if (PolygonHelp::isPolygonInPolygon(outline, targets_[i]->getPoints())) {
        target = static_cast<int>(i);
        break;
      }
    }
  }
  // A call-back of the first event may remove this component; the second still goes out, as promised.
  Vec2 delta = touch->getDelta();
  if (target >= 0) {
    owner->setPosition(position);
    dispatcherEventWithData(ComponentTouchMove, delta);
  }
  // Also raised for moves the node did not follow; the delta is the finger's movement, not the
  // node's.
  dispatcherEventWithData(ComponentTouchMoveALL, delta);
}

void TouchMoveComponent::touchEndLis(whisk::Touch*, whisk::Event*) {
  touching_ = false;
  if (moveType_ == MoveToTarget) {
    int target = getTargetIndex(getCheckPointInPoints(getOwner()->getPosition()));
    if (target >= 0) {
      // A dropped node keeps its raised z-order; clearing the record lets the next drag take a new
      // one.
      oldZorder_.reset();
      dispatcherEventWithData(ComponentTouchEnd, target);
    } else {
      // No event yet: finishBack raises ComponentTouchCancle when the node has arrived.
      backToStart();
    }
    return;
  }
  oldZorder_.reset();
  dispatcherEvent(ComponentTouchEnd);
}

void TouchMoveComponent::touchCanceLis(whisk::Touch*, whisk::Event*) {
  touching_ = false;
  if (moveType_ == MoveToTarget) {
    backToStart();
    return;
  }
  // Unlike a normal end, a cancel gives the z-order back, but the node stays where it was dragged.
  restoreZOrder();
  dispatcherEvent(ComponentTouchCancle);
}

// --- flying back ---------------------------------------------------------------------------------

void TouchMoveComponent::restoreZOrder() {
  whisk::Node* owner = getOwner();
  if (!oldZorder_ || !owner) return;
  if (whisk::Node* parent = owner->getParent()) parent->reorderChild(owner, *oldZorder_);
  oldZorder_.reset();
}

void TouchMoveComponent::finishBack() {
  restoreZOrder();
  // Needs a recorded position and an owner, which both ways back check first. The exact position
  // is set because the timed return stops up to a point short, and all is restored before
  // listeners hear of it.
  getOwner()->setPosition(*ornagnalPos_);
  dispatcherEvent(ComponentTouchCancle);
}

void TouchMoveComponent::backToStart() {
  whisk::Node* owner = getOwner();
  if (!ornagnalPos_ || !owner) return;
  // Ends a return still in flight, so that two do not pull on the node and report twice.
  owner->stopActionByTag(kBackActionTag);
  // The action holds the component, so a component dropped by its screen meanwhile is still valid here.
  whisk::RefPtr<TouchMoveComponent> self(this);
  auto* back = whisk::Sequence::create(whisk::EaseElasticOut::create(whisk::MoveTo::create(kBackDuration, *ornagnalPos_)),
                                       whisk::CallFunc::create(whisk::whileOnStage(owner, [self] {
                                         if (self->getOwner()) self->finishBack();
                                       })));
  back->setTag(kBackActionTag);
  owner->runAction(back);
}

void TouchMoveComponent::moveBackSchedle(float dt) {
  whisk::Node* owner = getOwner();
  if (touching_ || !ornagnalPos_ || !owner) return;
  returnElapsed_ += dt;
  Vec2 position = owner->getPosition();
  // The fraction applies to the distance still left, so the steps compound. From 100 points away
  // with frames of 0.05 s, the fractions 0.25, 0.5, 0.75 and 1 leave 75, 37.5, about 9.4 and 0
  // points.
  float fraction = std::min(1.0f, returnElapsed_ / kBackDuration);
  position += (*ornagnalPos_ - position) * fraction;
  owner->setPosition(position);
  if (position.distance(*ornagnalPos_) < 1.0f) {
    // The timer is cleared before finishBack, so a listener may start another return.
    unSchedule(kMoveBackSelector);
    returnElapsed_ = 0;
    finishBack();
  }
}
