// TouchMoveComponent: dragging the owner with a finger, optionally onto targets (world-space shapes).
//
// Move types: MoveToTarget (0) drops on a target or flies back to where the drag began; MoveInTargets (1)
// lets the node move only where its check point (or its outline) stays inside a target; MoveFree (2).
// A drag raises "ComponentTouchBegan", "ComponentTouchMove" (the touch movement) for each move, then
// exactly one of "ComponentTouchEnd" (type 0: the target index) or "ComponentTouchCancle" (type 0: after
// the fly-back). While dragged the node is brought to z-order 500 in its parent.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/TouchComponent.h"

enum MoveComponentType { MoveToTarget = 0, MoveInTargets = 1, MoveFree = 2 };

class TouchMoveComponent : public TouchComponent {
  DYN_DECLARE_CLASS(TouchMoveComponent)

 public:
  static constexpr int kDraggedZOrder = 500;
  static constexpr int kBackActionTag = 999;
  static constexpr float kBackDuration = 0.2f;

  // --- settings -----------------------------------------------------------------------------------
  void setBrintTop(bool bringToTop) { brintTop_ = bringToTop; }
  bool getBrintTop() const { return brintTop_; }
  void setMoveType(MoveComponentType type) { moveType_ = type; }
  MoveComponentType getMoveType() const { return moveType_; }
  // The point of the node tested against the targets, as fractions of its width and height.
  void setCheckPoint(const whisk::Vec2& fraction) { checkPoint_ = fraction; }
  const whisk::Vec2& getCheckPoint() const { return checkPoint_; }
  // The node's outline (in its own space) that move type 1 keeps inside a target.
  void setCheckPolygon(LQPolygon* outline) { checkPolygon_ = outline; }
  LQPolygon* getCheckPolygon() const { return checkPolygon_.get(); }

  void setTarget(LQPolygon* target);
  void setTargets(const std::vector<LQPolygon*>& targets);
  void removeTargets(int index);
  void removeTargets(LQPolygon* target);
  std::vector<LQPolygon*> getTargets() const;

  void setOrnagnalPos(const whisk::Vec2& position) { ornagnalPos_ = position; }
  // Where the node flies back to; (0, 0) while unset.
  whisk::Vec2 getOrnagnalPos() const { return ornagnalPos_.value_or(whisk::Vec2()); }
  bool hasOrnagnalPos() const { return ornagnalPos_.has_value(); }
  int getOldZorder() const { return oldZorder_.value_or(0); }
  bool isTouching() const { return touching_; }

  // --- queries ------------------------------------------------------------------------------------
  // The world position of the check point if the owner stood at `position` (in its parent's space).
  whisk::Vec2 getCheckPointInPoints(const whisk::Vec2& position) const;
  // The index of the first target containing the world point, or -1.
  int getTargetIndex(const whisk::Vec2& worldPoint) const;
  // Whether the check point is over a target now.
  bool checkInlimit() const;

  // --- flying back --------------------------------------------------------------------------------
  // An elastic 0.2 s move back to the original position, then the z-order is restored and
  // "ComponentTouchCancle" raised.
  void backToStart();
  // The timer way back: schedule it under "moveBackSchedle"; it closes in on the original position by
  // elapsed/0.2 of the way each frame and ends, within 1 point, as backToStart does. A new touch stops it.
  void moveBackSchedle(float dt);

  // --- touches ------------------------------------------------------------------------------------
  bool isCotain(whisk::Touch* touch) override;
  bool touchBeganLis(whisk::Touch* touch, whisk::Event* event) override;
  void touchMoveLis(whisk::Touch* touch, whisk::Event* event) override;
  void touchEndLis(whisk::Touch* touch, whisk::Event* event) override;
  void touchCanceLis(whisk::Touch* touch, whisk::Event* event) override;

 protected:
  void restoreZOrder();
  void finishBack();

 private:
  void moveInTargets(whisk::Touch* touch);
  void bringToFront();

  bool brintTop_ = true;
  MoveComponentType moveType_ = MoveFree;
  whisk::Vec2 checkPoint_{0.5f, 0.5f};
  whisk::RefPtr<LQPolygon> checkPolygon_;
  std::vector<whisk::RefPtr<LQPolygon>> targets_;
  std::optional<whisk::Vec2> ornagnalPos_;
  std::optional<int> oldZorder_;
  bool touching_ = false;
  float returnElapsed_ = 0;
};
