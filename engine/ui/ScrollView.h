// ui::ScrollView: a clipped view onto an inner container larger than itself, scrolled by dragging.
//
// Children added to the scroll view go into its inner container. Dragging moves the container along
// the allowed direction; past an end it follows the finger at half speed when bounce is on (and snaps
// back on release), or stops at the end when it is off. Released with speed, the container glides on
// and slows down (inertia). A drag that begins on a widget inside takes the touch over from that widget
// once the finger has moved far enough, so the widget sees cancelled rather than ended.
// Percent positions: vertically 0 is the top of the content, 100 the bottom; horizontally 0 is the
// left, 100 the right. jumpTo… moves at once, scrollTo… glides over the given time.
// A thin scroll bar along the scrolling side shows at setScrollBarOpacity while the content moves.
// Depends on: Layout, Widget, the scheduler (update each frame while running).
#pragma once

#include <functional>

#include "engine/ui/Layout.h"

namespace whisk::ui {

class ScrollView : public Layout {
 public:
  enum class Direction { none, vertical, horizontal, both };
  enum class EventType {
    scrollToTop, scrollToBottom, scrollToLeft, scrollToRight,
    scrolling, bounceTop, bounceBottom, bounceLeft, bounceRight,
    autoscrollEnded,
  };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  // The finger must move this far (design units) before a drag scrolls.
  static constexpr float kDragThreshold = 8.0f;

  static ScrollView* create();
  bool init() override;

  // --- content ------------------------------------------------------------------------------------
  Layout* getInnerContainer() const { return inner_; }
  // The container is never smaller than the view.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  void setInnerContainerPosition(const Vec2& position);
  Vec2 getInnerContainerPosition() const;
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void setContentSize(const Size& size) override;

  // --- behaviour ----------------------------------------------------------------------------------
  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }
  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
  bool isInertiaScrollEnabled() const { return inertia_; }
  void setScrollBarOpacity(uint8_t opacity) { scrollBarOpacity_ = opacity; }
  uint8_t getScrollBarOpacity() const { return scrollBarOpacity_; }
  void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

  // --- moving by program --------------------------------------------------------------------------
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  void jumpToPercentBothDirection(const Vec2& percent);
  void scrollToTop(float seconds, bool attenuated);
  void scrollToBottom(float seconds, bool attenuated);
  void scrollToLeft(float seconds, bool attenuated);
  void scrollToRight(float seconds, bool attenuated);
  void scrollToPercentVertical(float percent, float seconds, bool attenuated);
  void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
  void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
  void stopAutoScroll();
  bool isScrolling() const { return dragging_ || autoScrolling_ || gliding_; }
  // Where the content stands now, in the percent convention above.
  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;

  // --- frame --------------------------------------------------------------------------------------
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

 protected:
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void interceptTouchEvent(TouchPhase stage, Widget* sender, Touch* touch) override;

 private:
  // The lowest and highest container positions (bottom-left corner in the view's space).
  Vec2 minPosition() const;
  Vec2 maxPosition() const { return {0, 0}; }
  Vec2 clampToBounds(Vec2 position) const;
  Vec2 percentToPosition(Vec2 percent) const;
  bool allowsX() const { return direction_ == Direction::horizontal || direction_ == Direction::both; }
  bool allowsY() const { return direction_ == Direction::vertical || direction_ == Direction::both; }
  void beginDrag(Vec2 location);
  void dragTo(Vec2 location);
  void endDrag();
  void moveContent(Vec2 position);
  void startAutoScroll(Vec2 target, float seconds, bool attenuated);
  void notify(EventType type);

  Layout* inner_ = nullptr;  // a protected child
  Direction direction_ = Direction::vertical;
  bool bounce_ = true;
  bool inertia_ = true;
  uint8_t scrollBarOpacity_ = 102;
  EventCallback eventCallback_;

  // dragging
  bool tracking_ = false;  // a finger is down on the view or on a widget inside it
  bool dragging_ = false;  // it moved past the threshold and scrolls the content
  Widget* trackedWidget_ = nullptr;  // the widget inside that first got the touch (not retained)
  Vec2 lastLocation_, startLocation_;
  Vec2 frameMovement_;  // movement since the last update, for the release speed
  Vec2 velocity_;

  // gliding (inertia and bounce back) and auto scroll
  bool gliding_ = false;
  bool autoScrolling_ = false;
  Vec2 autoStart_, autoTarget_;
  float autoElapsed_ = 0, autoDuration_ = 0;
  bool autoAttenuated_ = false;
  float barVisibleTime_ = 0;
};

}  // namespace whisk::ui
