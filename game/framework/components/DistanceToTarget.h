// DistanceToTarget: how close the owner's check point has come to a target rectangle, reported every
// frame while started as "MoveDistancePercent" = 1 - distance / (the distance at the first update):
// 0 where it started, 1 at the rectangle, below 0 farther away than the start. The distance is measured
// from the check point to the rectangle's edge along the line from the rectangle's centre (0 inside).
// Each update does no allocation apart from the event's payload.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "game/framework/components/LQComponent.h"
#include "game/framework/components/LQPolygon.h"

class DistanceToTarget : public LQComponent {
  DYN_DECLARE_CLASS(DistanceToTarget)

 public:
  bool init() override;

  void setTargetRect(const whisk::Rect& worldRect);
  // When set, the rectangle follows the node's world bounding box at every update.
  void setTargetNode(whisk::Node* node) { targetNode_ = node; }
  void setCheckPoint(const whisk::Vec2& fraction) { checkPoint_ = fraction; }
  const whisk::Rect& getTargetRect() const { return target_->getRect(); }
  // -1 until the first update measures it.
  float getReferenceDistance() const { return referenceDistance_; }
  bool isUpdating() const;

  // Measures once now and then every frame, until pauseUpdate() or removal.
  void startUpdate();
  void pauseUpdate();

 private:
  void measure();

  whisk::RefPtr<LQRect> target_;
  whisk::RefPtr<whisk::Node> targetNode_;
  whisk::Vec2 checkPoint_{0.5f, 0.5f};
  float referenceDistance_ = -1;
};
