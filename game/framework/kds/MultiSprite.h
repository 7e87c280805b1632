// KDS::MultiSprite: a placed decoration the player may still adjust — one finger drags or turns it
// (decided from the first six samples of the path, or at once as a drag when the finger starts near
// its centre), two fingers turn it and pinch it larger or smaller. Every change that would take one of
// its check points out of the limit polygon is refused whole, so the piece never leaves its limit.
//
// Shapes: the limit is in world coordinates; the check points (the polygon) are in the piece's own
// coordinates, by default the corners of its picture. A first finger must start inside the focus rect.
// Finger movements are world distances; they are turned into the parent's space before the piece
// moves, so the check and the move agree under a scaled parent.
// Depends on: EventSprite (its one-by-one listener takes each finger), LQPolygon.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/kds/EventSprite.h"

namespace KDS {

class MultiSprite : public EventSprite {
 public:
  enum GestureKind { kDrag = 0, kTurn = 1, kUndecided = 2 };
  static constexpr size_t kSamples = 6;
  // Below this summed turning (radians) over the samples the path counts as straight: a drag.
  static constexpr float kStraightTurning = 0.25f;
  // A finger starting this close to the centre (fraction of the half diagonal) drags at once.
  static constexpr float kCentreFraction = 0.2f;

  static MultiSprite* create(const std::string& path);
  static MultiSprite* createWithTex(whisk::Texture2D* texture);
  static MultiSprite* createWithTex(whisk::Texture2D* texture, const whisk::Rect& rect);

  // --- shapes and bounds ----------------------------------------------------------------------------
  virtual LQPolygon* getLimit() { return limit_.get(); }
  virtual void setLimit(LQPolygon* limit) { limit_ = limit; }
  virtual LQPolygon* getPolygon() { return polygon_.get(); }
  virtual void setPolygon(LQPolygon* polygon) { polygon_ = polygon; }
  virtual float getMaxScale() { return maxScale_; }
  virtual void setMaxScale(float scale) { maxScale_ = scale; }
  virtual float getMinScale() { return minScale_; }
  virtual void setMinScale(float scale) { minScale_ = scale; }
  void setFocusrect(const whisk::Rect& rect) { focusRect_ = rect; }
  // Stored for the screens that set it; the limit polygon is what holds the piece.
  void setMoveRect(const whisk::Rect& rect) { moveRect_ = rect; }

  // --- changes, each refused whole when a check point would leave the limit --------------------------
  // `delta` in world units.
  void move(const whisk::Vec2& delta);
  // Clockwise degrees about the piece's centre.
  void rote(float degrees);
  // Grows the scale by delta / the picture's diagonal, within the scale bounds.
  void scale(float delta);
  // Back to the position, anchor and scale of the first touch, unturned.
  void resetSprite();
  // Makes `anchor` (a fraction of the size) the point the piece turns and scales about, keeping the
  // picture where it is.
  void setCenterPoint(const whisk::Vec2& anchor);

  GestureKind getGestureKind() const { return GestureKind(gestureKind_); }
  size_t getTouchCount() const { return touches_.size(); }

  // --- touches --------------------------------------------------------------------------------------
  bool onTouchBegan(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchMoved(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchEnded(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchCancle(whisk::Touch* touch, whisk::Event* event) override;

 private:
  // Focus rect and default polygon from the picture's size.
  void pictureLoaded();
  std::vector<whisk::Vec2> worldCheckPoints() const;
  bool allInsideLimit(const std::vector<whisk::Vec2>& worldPoints) const;
  whisk::Vec2 worldCentre() const;
  void oneFingerMoved(const whisk::Vec2& location);
  void twoFingersMoved();
  void fingerLifted(whisk::Touch* touch);

  whisk::RefPtr<LQPolygon> limit_;
  whisk::RefPtr<LQPolygon> polygon_;
  float maxScale_ = 1.0f;
  float minScale_ = 0.5f;
  whisk::Rect focusRect_;
  whisk::Rect moveRect_;
  std::vector<whisk::Touch*> touches_;  // claimed by this piece's listener, so alive until they end
  std::vector<whisk::Vec2> savedState_;  // world position, anchor point
  whisk::Vec2 lastPoint_;
  whisk::Vec2 fingerVector_;
  float fingerDistance_ = 0;
  float savedScale_ = 1;
  std::vector<whisk::Vec2> samples_;
  int gestureKind_ = kUndecided;
};

}  // namespace KDS
