// CamerSprite: the photo being fitted into the face window. One finger moves it, but a move that would take
// its centre out of the move rect is refused as a whole; two fingers turn and zoom it about the centre
// point (the window's middle), the zoom kept within 0.4..1.5 (a step out of it is refused as a whole; a
// picture that starts above 1.5, fitted to a tall screen, may still zoom back in). A
// third finger is claimed but ignored; lifting one of two fingers goes on as a one-finger drag from the
// finger that stays, without a jump. Touches that begin outside the focus rect are not taken.
// Depends on: KDS::EventSprite (its touch listener), Touch. Does not: save anything (AdjustLayer does).
#pragma once

#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/math/Vec2.h"
#include "game/framework/kds/EventSprite.h"

class CamerSprite : public KDS::EventSprite {
 public:
  static constexpr float kMaxScale = 1.5f;
  static constexpr float kMinScale = 0.4f;

  static CamerSprite* create(const std::string& file);
  static CamerSprite* createWithTex(whisk::Texture2D* texture);
  static CamerSprite* createWithTex(whisk::Texture2D* texture, const whisk::Rect& rect);

  // World rects: where a touch must begin, and where the picture's centre must stay.
  void setFocusrect(const whisk::Rect& rect) { focusRect_ = rect; }
  void setMoveRect(const whisk::Rect& rect) { moveRect_ = rect; }
  // The pivot of turns and zooms (world); replaces any earlier one.
  void setCenterPoint(const whisk::Vec2& point) { centerPoint_ = point; }

  // A one-finger step (world delta); refused whole when the centre would leave the move rect.
  void move(const whisk::Vec2& delta);
  void rote(float degrees);
  // A change of finger distance (design units).
  void scale(float distanceChange);
  // Back to where, how big and how turned the picture was at the first touch.
  void resetSprite();

  bool onTouchBegan(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchMoved(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchEnded(whisk::Touch* touch, whisk::Event* event) override;
  void onTouchCancle(whisk::Touch* touch, whisk::Event* event) override;

  size_t trackedFingers() const { return touches_.size(); }

  // The base's other init overloads stay visible beside these two.
  using EventSprite::init;
  bool init(whisk::Texture2D* texture, const whisk::Rect& rect);
  bool init(const std::string& file);

 private:
  whisk::Vec2 pivot() const;
  // Moves the anchor to the pivot and shifts the position so that nothing moves on screen.
  void anchorAt(const whisk::Vec2& worldPivot);
  void lifted(whisk::Touch* touch);

  whisk::Rect focusRect_;
  whisk::Rect moveRect_;
  std::vector<whisk::RefPtr<whisk::Touch>> touches_;
  bool started_ = false;
  whisk::Vec2 startWorld_;
  whisk::Vec2 startAnchor_;
  float startScale_ = 1;
  whisk::Vec2 lastPoint_;
  whisk::Vec2 lastVector_;
  float lastDistance_ = 0;
  std::optional<whisk::Vec2> centerPoint_;
};
