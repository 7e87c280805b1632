#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

namespace whisk::ui {

Widget* Widget::create() { return createAutoreleased<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() {
  // The listener's callbacks hold a bare this, so it must not stay registered after the widget is
  // gone.
  if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
}

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  // A widget's colour and opacity are those of the pictures and text inside it.
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void Widget::setTouchEnabled(bool enabled) {
  // Keeps the same listener from being registered twice.
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  if (enabled) {
    if (!listener_) {
      listener_ = EventListenerTouchOneByOne::create();
      listener_->setSwallowTouches(swallow_);
      // These call the virtual handlers, so a subclass such as ScrollView receives the touches in
      // its own overrides.
      listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
      listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
      listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
      listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
  } else {
    if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
    if (touching_) cancelTouch();
  }
}

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Only the reporting stops: claimed_ stays set, so ancestors still hear the rest of the touch.
  if (!enabled && touching_) cancelTouch();
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Size& size = getContentSize();
  // The test is made in the widget's own space, so its position, scale and rotation are taken into
  // account.
  return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::canClaim(const Vec2& worldPoint) const {
  if (!enabled_ || !isRunning()) return false;
  // One hidden ancestor is enough to refuse the touch, even if the widget itself is set visible.
  for (const Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  if (!hitTest(worldPoint)) return false;
  // A widget scrolled out of a clipping panel's view cannot be touched.
  for (const Node* n = getParent(); n; n = n->getParent()) {
    const auto* panel = dynamic_cast<const Layout*>(n);
    if (panel && panel->isClippingEnabled() && !panel->hitTest(worldPoint)) return false;
  }
  return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
  if (!canClaim(touch->getLocation())) return false;
  RefPtr<Widget> keepAlive(this);
  claimed_ = touching_ = true;
  touchBeganPosition_ = touchMovePosition_ = touch->getLocation();
  setHighlighted(true);
  passToParentWidgets(TouchPhase::began, touch);
  notify(TouchPhase::began);
  return true;
}

// After a scroll view took the touch over (touching_ is false, claimed_ still true) the widget keeps
// handing the finger's moves to it, since the dispatcher delivers them to the claimer only.
void Widget::onTouchMoved(Touch* touch, Event*) {
  if (!claimed_) return;
  RefPtr<Widget> keepAlive(this);
  touchMovePosition_ = touch->getLocation();
  if (touching_) setHighlighted(hitTest(touchMovePosition_));
  passToParentWidgets(TouchPhase::moved, touch);
  if (touching_) notify(TouchPhase::moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
  if (!claimed_) return;
  RefPtr<Widget> keepAlive(this);
  claimed_ = false;
  touchMovePosition_ = touch->getLocation();
  passToParentWidgets(TouchPhase::ended, touch);
  if (!touching_) return;
  touching_ = false;
  // Where the finger lifts decides, even when no move was reported on the way out.
  bool inside = hitTest(touchMovePosition_);
  setHighlighted(false);
  if (inside) {
    onReleased();
    notify(TouchPhase::ended);
  } else {
    notify(TouchPhase::cancelled);
  }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
  if (!claimed_) return;
  RefPtr<Widget> keepAlive(this);
  claimed_ = false;
  passToParentWidgets(TouchPhase::cancelled, touch);
  cancelTouch();
}

void Widget::cancelTouch() {
  if (!touching_) return;
  touching_ = false;
  setHighlighted(false);
  notify(TouchPhase::cancelled);
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  onPressStateChanged();
}

void Widget::notify(TouchPhase type) {
  if (touchCallback_) {
    // Copied: the handler may replace itself, or remove this widget.
    TouchEventCallback callback = touchCallback_;
    callback(this, type);
  }
}

void Widget::passToParentWidgets(TouchPhase stage, Touch* touch) {
  for (Node* n = getParent(); n; n = n->getParent()) {
    if (auto* widget = dynamic_cast<Widget*>(n)) widget->interceptTouchEvent(stage, this, touch);
  }
}

}  // namespace whisk::ui
