// KDS::MoveSprite: a strip item that follows the finger, may be held to a target area, and glides back
// to its origin over 0.2 s when it is dropped outside it.
//
// Move types: 0 tests the limit on release (outside: glide back, reported as a cancel), 1 is free,
// 2 tests it on every step (a step that would leave it is refused). The limit is a polygon in world
// coordinates; the point tested is the check anchor (a fraction of the item's size). While touched the
// item is raised to z-order 500 under its parent; the glide's end restores its z-order.
// Depends on: EventSprite, the step framework's shapes (LQPolygon), the scheduler (the glide's update).
#pragma once

#include "engine/base/RefPtr.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/kds/EventSprite.h"

namespace KDS {

enum MoveSpriteType { kMoveCheckOnEnd = 0, kMoveFree = 1, kMoveCheckAlways = 2 };

class MoveSprite : public EventSprite {
 public:
  static constexpr float kBackSeconds = 0.2f;
  static constexpr int kTopZOrder = 500;

  static MoveSprite* create(const std::string& path);
  static MoveSprite* createWithTex(whisk::Texture2D* texture);
  static MoveSprite* createWithSpriteFrame(whisk::SpriteFrame* frame);

  // --- EventSprite behaviour ------------------------------------------------------------------------
  // True while the item may follow the finger (its move is not locked).
  bool isRequsetMove() override { return !lockMove_; }
  // The current position becomes the origin it glides back to.
  void savePosition() override { origin_ = getPosition(); }
  bool onTouchBegan(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchMoved(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchEnded(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchCancle(whisk::Touch* touch, whisk::Event* event) override;

  // --- limit and glide ------------------------------------------------------------------------------
  virtual LQPolygon* getRect() { return limit_.get(); }
  virtual void setRect(LQPolygon* limit) { limit_ = limit; }
  // The check point, in world coordinates, lies inside the limit; false without a limit.
  virtual bool isInLimitRect();
  // Glides from where it is to the origin (see originFunction) in 0.2 s, then calls the back-end
  // function and backEnd().
  virtual void moveBack();
  virtual void backEnd();

  void setMoveType(int type) { moveType_ = type; }
  int getMoveType() const { return moveType_; }
  void setOrnPoint(const whisk::Vec2& origin) { origin_ = origin; }
  const whisk::Vec2& getOrnPoint() const { return origin_; }
  void setTargetAnPoint(const whisk::Vec2& anchor) { checkAnchor_ = anchor; }
  void setBrintToTop(bool bring) { bringToTop_ = bring; }
  // The check anchor in the item's own units.
  whisk::Vec2 getCheckPointInPoints() const;
  // Places the item so that its check point lies on `point` (in the parent's space).
  void setPositionWithTarget(const whisk::Vec2& point);
  bool isBackFinished() const { return backFinished_; }

  void update(float dt) override;

 private:
  whisk::RefPtr<LQPolygon> limit_;
  whisk::Vec2 origin_;
  whisk::Vec2 lastPoint_;
  int moveType_ = kMoveFree;
  whisk::Vec2 checkAnchor_{0.5f, 0.5f};
  bool bringToTop_ = true;
  bool firstTouch_ = true;
  int savedZOrder_ = 0;
  bool backFinished_ = true;
  // The origin now: originFunction's answer, else origin_.
  whisk::Vec2 currentOrigin() const { return originFunction ? originFunction() : origin_; }

  whisk::Vec2 glideStart_;
  float glideElapsed_ = 0;
};

}  // namespace KDS
