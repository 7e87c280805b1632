#include "game/framework/components/DistanceToTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

DYN_IMPLEMENT_CLASS(DistanceToTarget)

using namespace ComponentEvents;

namespace {
const std::string kUpdateSelector = "distanceUpdate";

// The node's world bounding box: its four corners carried into world space.
whisk::Rect worldBoundingBox(whisk::Node* node) {
  const whisk::Size& size = node->getContentSize();
  const whisk::Vec2 corners[4] = {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
                                  node->convertToWorldSpace({size.width, size.height}),
                                  node->convertToWorldSpace({0, size.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const whisk::Vec2& corner : corners) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}
}  // namespace

bool DistanceToTarget::init() {
  if (!LQComponent::init()) return false;
  target_ = LQRect::create(whisk::Rect());
  return target_ != nullptr;
}

void DistanceToTarget::setTargetRect(const whisk::Rect& worldRect) { target_->initData(worldRect); }

void DistanceToTarget::startUpdate() {
  if (isSchedule(kUpdateSelector)) return;
  measure();
  // A per-frame timer of our own (interval 0): it waits while the scene is not running and costs no
  // allocation per frame.
  schedule(kUpdateSelector, [this](float) { measure(); }, 0.0f);
}

void DistanceToTarget::pauseUpdate() { unSchedule(kUpdateSelector); }

bool DistanceToTarget::isUpdating() const { return isSchedule(kUpdateSelector); }

void DistanceToTarget::measure() {
  whisk::Node* owner = getOwner();
  if (!isEnabled() || !owner) return;
  if (targetNode_) target_->initData(worldBoundingBox(targetNode_.get()));
  const whisk::Size& size = owner->getContentSize();
  whisk::Vec2 point = owner->convertToWorldSpace({checkPoint_.x * size.width, checkPoint_.y * size.height});
  float distance = target_->distanceToPoint(point);
  if (referenceDistance_ < 0) referenceDistance_ = distance;
  // A start inside the rectangle measures a reference of 0: inside reads as arrived (1), outside as 0.
  float percent = referenceDistance_ > 0 ? 1.0f - distance / referenceDistance_ : (distance > 0 ? 0.0f : 1.0f);
  dispatcherEventWithData(MoveDistancePercent, percent);
}
