// KDS::ShadeSprite: a picture revealed gradually through a stencil, at a constant speed, with pause and
// resume, and one call when the reveal is complete. The base moves the picture past a fixed stencil
// (type 0 upward from below, type 1 downward); ShadeMaskSprite (ShadeMaskSprite.h) moves the stencil.
//
// The reveal is one move action tagged kActionTag; a pause stops it where it is and the next resume
// covers only the rest of the distance at the set speed, so the total running time is distance / speed
// however often it is paused.
// Depends on: effects (ClippingNode), scene2d (Sprite), actions (MoveBy, Sequence, CallFunc).
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene2d/Sprite.h"

namespace whisk {
class ClippingNode;
}

namespace KDS {

enum shde_action_type { kShadeUp = 0, kShadeDown = 1 };

class ShadeSprite : public whisk::Node {
 public:
  static constexpr int kActionTag = 9876;
  static constexpr float kAlphaThreshold = 0.05f;

  static ShadeSprite* create(const std::string& src, const std::string& mask, const whisk::Vec2& maskPosition,
                             const whisk::Vec2& srcPosition, shde_action_type type);

  ShadeSprite() = default;
  // Stops the move: its end call must not reach a node that is gone.
  ~ShadeSprite() override { pasuAction(); }

  // Called once, when the reveal is complete.
  std::function<void(ShadeSprite*)> endFunction;

  // --- reveal -----------------------------------------------------------------------------------------
  // Starts or continues the reveal; ignored while it runs or after it has ended.
  virtual void resumAction();
  // The mask stays fixed at maskPosition (anchor (0, 0)); the source, placed at srcPosition, moves.
  virtual bool initSprite(const std::string& src, const std::string& mask, const whisk::Vec2& maskPosition,
                          const whisk::Vec2& srcPosition, shde_action_type type);
  // Shared set-up: keeps both pictures, takes the source's size, and shows the source through a clipping
  // node whose stencil is the mask. False (logged) when either is null.
  virtual bool initSprite(whisk::Sprite* src, whisk::Sprite* mask);
  virtual void endAction();

  // Stops the move where it is, whichever picture moves.
  void pasuAction();
  // Stops the move and puts the source back where it started; the reveal may run again.
  void resetScrSprite();
  void setSpeed(float speed) { speed_ = speed; }
  float getSpeed() const { return speed_; }
  void setDistance(float distance) { distance_ = distance; }
  float getDistance() const { return distance_; }
  // Replaces the source inside the clipping node.
  void setNewSrc(whisk::Sprite* src);
  // Kept for the drinking steps of other games; this game reveals only.
  void drink(float) {}

  whisk::Sprite* getSrcSprite() const { return src_.get(); }
  whisk::Sprite* getMaskSprite() const { return mask_.get(); }
  whisk::ClippingNode* getClippingNode() const { return clipping_; }
  bool isRunningAction() const { return moving_; }
  bool isEnded() const { return ended_; }

 protected:
  // The seconds the rest of the way takes from `y` (the moving picture's current y).
  float remainingSeconds(float y) const;
  // Runs the tagged move of `target` by `delta`, then endAction().
  void runReveal(whisk::Node* target, const whisk::Vec2& delta, float seconds);

  whisk::RefPtr<whisk::Sprite> src_;
  whisk::RefPtr<whisk::Sprite> mask_;
  whisk::ClippingNode* clipping_ = nullptr;  // a child
  float speed_ = 30;
  float distance_ = 0;
  bool moving_ = false;
  bool ended_ = false;
  shde_action_type actionType_ = kShadeUp;
  float startY_ = 0;
};

}  // namespace KDS
