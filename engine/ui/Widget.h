// ui::Widget: a node that answers touches — the base of buttons, check boxes, image views, text,
// panels and scroll views built from scene files.
//
// Touches come through one one-by-one listener with scene-graph priority, registered while touch is
// enabled; it swallows what it claims. A touch is claimed when it begins inside the widget (and
// inside every clipping panel above it) while the widget and all its ancestors are visible and the
// widget is enabled. The widget is highlighted while the finger is inside; releasing inside reports
// ended, releasing outside (or a cancelled touch) reports cancelled. A widget inside a scroll view hands
// its touches on to the scroll view, which takes the touch over (the widget sees cancelled) once the
// finger has dragged far enough to scroll.
// Depends on: Node, EventDispatcher. Does not: draw (subclasses add the nodes that draw).
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace whisk::ui {

class Widget : public Node {
 public:
  // A widget reports its touches, and hands them on to a scroll view above it, by their phase.
  using TouchEventCallback = std::function<void(Ref* sender, TouchPhase phase)>;

  static Widget* create();
  Widget();
  ~Widget() override;
  bool init() override;

  // --- touch --------------------------------------------------------------------------------------
  void addTouchEventListener(TouchEventCallback callback) { touchCallback_ = std::move(callback); }
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // A disabled widget ignores touches; buttons show their disabled picture.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isHighlighted() const { return highlighted_; }
  void setSwallowTouches(bool swallow);
  // Whether the world point lies in the widget's rectangle.
  virtual bool hitTest(const Vec2& worldPoint) const;
  // Whether the touch is one the widget would claim (visible, enabled, inside every clip).
  bool canClaim(const Vec2& worldPoint) const;
  // Where the current touch began and is now, in world coordinates.
  Vec2 getTouchBeganPosition() const { return touchBeganPosition_; }
  Vec2 getTouchMovePosition() const { return touchMovePosition_; }

  // Called by a scroll view (or a test) to end the current touch of this widget as cancelled.
  void cancelTouch();

 protected:
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  // Hooks for subclasses: the highlight changed, or a touch was released inside.
  virtual void onPressStateChanged() {}
  virtual void onReleased() {}
  // Scroll views override this to follow the touches of the widgets inside them.
  virtual void interceptTouchEvent(TouchPhase /*stage*/, Widget* /*sender*/, Touch* /*touch*/) {}
  void setHighlighted(bool highlighted);
  void notify(TouchPhase phase);

 private:
  void passToParentWidgets(TouchPhase stage, Touch* touch);

  RefPtr<EventListenerTouchOneByOne> listener_;
  TouchEventCallback touchCallback_;
  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool swallow_ = true;
  bool claimed_ = false;   // the listener holds a touch
  bool touching_ = false;  // ...and this widget still reports it (not taken over)
  Vec2 touchBeganPosition_, touchMovePosition_;
};

}  // namespace whisk::ui
