/*
 * Scrolls by moving one inner container under a clipping view; content position y runs from view
 * height minus content height (top shown) up to 0 (bottom shown). Touches on the view, or passed
 * on by widgets inside it, run through beginDrag, dragTo and endDrag, and endDrag hands over to a
 * glide or a timed move that update advances frame by frame. Drags, glides, timed moves and jumps
 * all go through moveContent, which reports them and relights the scroll bar. It does not clamp,
 * so callers that must stay within the ends clamp first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"

namespace whisk::ui {
namespace {

// Speed decays as exp(-4t), so about 1.8% is left after one second. A release at 1000 units per
// second covers roughly (1000 - 20) / 4 = 245 units before kStopSpeed ends it.
constexpr float kFriction = 4.0f;          // the glide loses this fraction of its speed per second (e-base)
constexpr float kStopSpeed = 20.0f;        // design units per second below which a glide ends
constexpr float kBounceBackSeconds = 0.3f;
constexpr float kBarWidth = 6.0f;
constexpr float kBarFadeSeconds = 0.5f;
constexpr float kEpsilon = 0.01f;

}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
  if (!Layout::init()) return false;
  inner_ = Layout::create();
  // Added as a protected child because this class's addChild forwards to inner_; going through it
  // would make the container a child of itself.
  addProtectedChild(inner_, 0);
  setClippingEnabled(true);
  setTouchEnabled(true);
  return true;
}

// --- content -------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }
// Empties the container but keeps the container itself, which the rest of the class uses without a
// null check.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::setContentSize(const Size& size) {
  Layout::setContentSize(size);
  // inner_ is null until init has created it, so a size set before then reaches only the view.
  // Afterwards the container is fitted again, since it may now be smaller than the view.
  if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
  const Size& view = getContentSize();
  // Computed before inner_ is resized, because size may refer to the container's own content size,
  // as it does when setContentSize calls this.
  Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
  // Keep the content's top where it was: the editor's lists grow downwards.
  float top = inner_->getPositionY() + inner_->getContentSize().height;
  // A container still at zero size has no earlier top to keep, so it starts with its top at the
  // view's top: view 400 and content 1000 give y = -600. Growing to 1200 later keeps the top at
  // 400, so y becomes -800.
  bool first = inner_->getContentSize() == Size();
  inner_->setContentSize(inner);
  Vec2 position = inner_->getPosition();
  position.y = first ? view.height - inner.height : top - inner.height;
  inner_->setPosition(clampToBounds(position));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// The position is taken as given, even past an end, and is reported like any other move.
void ScrollView::setInnerContainerPosition(const Vec2& position) { moveContent(position); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

Vec2 ScrollView::minPosition() const {
  const Size& view = getContentSize();
  const Size& inner = inner_->getContentSize();
  // Capped at 0 so that the lower bound never exceeds maxPosition, which std::clamp requires.
  // Content no larger than the view gets 0 for both bounds and stays put.
  return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 p) const {
  Vec2 lo = minPosition(), hi = maxPosition();
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

Vec2 ScrollView::percentToPosition(Vec2 percent) const {
  Vec2 lo = minPosition();
  float px = std::clamp(percent.x, 0.0f, 100.0f) / 100, py = std::clamp(percent.y, 0.0f, 100.0f) / 100;
  // Vertical percent is inverted because y grows upwards while percent counts from the top. With a
  // lowest position of (-200, -600), 25 percent on both axes gives (-50, -450).
  return {lo.x * px, lo.y * (1 - py)};
}

float ScrollView::getScrolledPercentVertical() const {
  float lo = minPosition().y;
  // Content that fits has lo = 0 and reports 0 instead of dividing by it. The result is not
  // clamped: with lo = -600, a bounce to y = -630 gives -5.
  return lo < 0 ? 100 * (1 - inner_->getPositionY() / lo) : 0;
}

float ScrollView::getScrolledPercentHorizontal() const {
  float lo = minPosition().x;
  return lo < 0 ? 100 * inner_->getPositionX() / lo : 0;
}

void ScrollView::moveContent(Vec2 position) {
  Vec2 before = inner_->getPosition();
  // A move to the same place sends no event and does not relight the bar.
  if (position == before) return;
  inner_->setPosition(position);
  barVisibleTime_ = kBarFadeSeconds;
  notify(EventType::scrolling);
  Vec2 lo = minPosition();
  // Reported once, when the content arrives at an end.
  auto arrived = [](float was, float now, float end, bool low) {
    // Needs the old position short of the end and the new one at or past it. With the end at -600,
    // going from -590 to -600 reports the top; going on to -610 does not, as the old position was
    // already there.
    return low ? (was > end + kEpsilon && now <= end + kEpsilon) : (was < end - kEpsilon && now >= end - kEpsilon);
  };
  if (allowsY() && arrived(before.y, position.y, lo.y, true)) notify(EventType::scrollToTop);
  if (allowsY() && arrived(before.y, position.y, 0, false)) notify(EventType::scrollToBottom);
  if (allowsX() && arrived(before.x, position.x, 0, false)) notify(EventType::scrollToLeft);
  if (allowsX() && arrived(before.x, position.x, lo.x, true)) notify(EventType::scrollToRight);
}

void ScrollView::notify(EventType type) {
  if (eventCallback_) {
    // Copied so that a handler that replaces the listener does not destroy the function while it
    // runs.
    EventCallback callback = eventCallback_;
    callback(this, type);
  }
}

// --- programmatic moves --------------------------------------------------------------------------

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

void ScrollView::jumpToPercentVertical(float percent) {
  // Without this, a timed move in progress would pull the content off the new position at the next
  // update. Stopping sends no autoscrollEnded.
  stopAutoScroll();
  moveContent({inner_->getPositionX(), percentToPosition({0, percent}).y});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  stopAutoScroll();
  moveContent({percentToPosition({percent, 0}).x, inner_->getPositionY()});
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
  stopAutoScroll();
  moveContent(percentToPosition(percent));
}

void ScrollView::scrollToTop(float s, bool a) { scrollToPercentVertical(0, s, a); }
void ScrollView::scrollToBottom(float s, bool a) { scrollToPercentVertical(100, s, a); }
void ScrollView::scrollToLeft(float s, bool a) { scrollToPercentHorizontal(0, s, a); }
void ScrollView::scrollToRight(float s, bool a) { scrollToPercentHorizontal(100, s, a); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  startAutoScroll({inner_->getPositionX(), percentToPosition({0, percent}).y}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
  startAutoScroll({percentToPosition({percent, 0}).x, inner_->getPositionY()}, seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
  startAutoScroll(percentToPosition(percent), seconds, attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
  gliding_ = false;
  // A zero or negative time is a jump that still reports its end. Handling it here also keeps
  // autoDuration_ positive for the division in update.
  if (seconds <= 0) {
    autoScrolling_ = false;
    moveContent(target);
    notify(EventType::autoscrollEnded);
    return;
  }
  autoScrolling_ = true;
  autoStart_ = inner_->getPosition();
  autoTarget_ = target;
  autoElapsed_ = 0;
  autoDuration_ = seconds;
  autoAttenuated_ = attenuated;
}

void ScrollView::stopAutoScroll() {
  autoScrolling_ = false;
  gliding_ = false;
}

// --- dragging ------------------------------------------------------------------------------------

void ScrollView::beginDrag(Vec2 location) {
  // Putting a finger down halts a moving content where it is, even past an end; endDrag then
  // brings it back.
  stopAutoScroll();
  tracking_ = true;
  dragging_ = false;
  startLocation_ = lastLocation_ = location;
  frameMovement_ = velocity_ = {};
}

void ScrollView::dragTo(Vec2 location) {
  if (!tracking_) return;
  if (!dragging_) {
    Vec2 moved = location - startLocation_;
    // Only travel along the scrolling direction counts towards the threshold, so a sideways swipe
    // does not start a vertical scroll. With both directions it is the straight-line distance.
    float along = direction_ == Direction::vertical ? std::fabs(moved.y)
                  : direction_ == Direction::horizontal ? std::fabs(moved.x) : moved.length();
    if (direction_ == Direction::none || along < kDragThreshold) return;
    dragging_ = true;
    // From here on the finger scrolls: the widget under it must not fire on release.
    if (trackedWidget_) trackedWidget_->cancelTouch();
    // The travel spent on the threshold is dropped so the content does not jump. A finger going
    // from 100 to 109 starts the drag, and a further move to 112 shifts the content by 3.
    lastLocation_ = location;
    return;
  }
  Vec2 delta = location - lastLocation_;
  lastLocation_ = location;
  if (!allowsX()) delta.x = 0;
  if (!allowsY()) delta.y = 0;
  Vec2 position = inner_->getPosition();
  Vec2 lo = minPosition(), hi = maxPosition();
  Vec2 next = position + delta;
  if (bounce_) {
    // Past an end the content follows the finger at half speed.
    if (next.x < lo.x || next.x > hi.x) next.x = position.x + delta.x * 0.5f;
    // The whole step is halved once it would end outside: at -598 with the end at -600, a delta of
    // -10 gives -603, not -608.
    if (next.y < lo.y || next.y > hi.y) next.y = position.y + delta.y * 0.5f;
  } else {
    next = clampToBounds(next);
  }
  // Adds up the content's real movement, after halving or clamping, since several touch moves can
  // arrive between two updates.
  frameMovement_ += next - position;
  moveContent(next);
}

void ScrollView::endDrag() {
  bool wasDragging = dragging_;
  tracking_ = dragging_ = false;
  trackedWidget_ = nullptr;
  Vec2 position = inner_->getPosition();
  Vec2 inside = clampToBounds(position);
  // Checked without regard to wasDragging, because a mere press can have stopped a bounce halfway.
  // Returning early lets the bounce back replace a glide.
  if (!(inside == position)) {
    if (position.y < inside.y) notify(EventType::bounceTop);
    if (position.y > inside.y) notify(EventType::bounceBottom);
    if (position.x > inside.x) notify(EventType::bounceLeft);
    if (position.x < inside.x) notify(EventType::bounceRight);
    startAutoScroll(inside, kBounceBackSeconds, true);
    return;
  }
  // A finger held still before release halves velocity_ on each update: 600 falls to 18.75 in five
  // frames, below kStopSpeed, so the content stays where it was left.
  if (wasDragging && inertia_ && velocity_.length() > kStopSpeed) gliding_ = true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
  // A touch the base class refuses leaves a running glide or timed move undisturbed.
  if (!Layout::onTouchBegan(touch, event)) return false;
  trackedWidget_ = nullptr;
  beginDrag(touch->getLocation());
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
  Layout::onTouchMoved(touch, event);
  dragTo(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
  Layout::onTouchEnded(touch, event);
  endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  Layout::onTouchCancelled(touch, event);
  endDrag();
}

void ScrollView::interceptTouchEvent(TouchPhase stage, Widget* sender, Touch* touch) {
  // Only the touches of widgets inside this view, not this view's own.
  if (sender == this) return;
  switch (stage) {
    case TouchPhase::began:
      beginDrag(touch->getLocation());
      // Set so that dragTo can cancel this widget's touch once scrolling begins. The widget goes
      // on passing moves here after that, which keeps the drag fed.
      trackedWidget_ = sender;
      break;
    case TouchPhase::moved:
      dragTo(touch->getLocation());
      break;
    case TouchPhase::ended:
    case TouchPhase::cancelled:
      endDrag();
      break;
  }
}

// --- frame ---------------------------------------------------------------------------------------

void ScrollView::onEnter() {
  Layout::onEnter();
  scheduleUpdate();
}

void ScrollView::onExit() {
  // The motion flags are left alone, so a glide cut short by leaving carries on once update is
  // scheduled again.
  unscheduleUpdate();
  Layout::onExit();
}

void ScrollView::update(float dt) {
  // The drag speed below divides by dt.
  if (dt <= 0) return;
  barVisibleTime_ = std::max(0.0f, barVisibleTime_ - dt);
  if (dragging_) {
    // Smoothed over frames so that one uneven frame does not decide the glide.
    velocity_ = velocity_ * 0.5f + (frameMovement_ / dt) * 0.5f;
    frameMovement_ = {};
  }
  if (gliding_) {
    Vec2 next = inner_->getPosition() + velocity_ * dt;
    velocity_ *= std::exp(-kFriction * dt);
    Vec2 inside = clampToBounds(next);
    if (!(inside == next)) {
      gliding_ = false;
      if (bounce_) {
        // The overshoot is shown for this frame, and the timed move back starts from it on the
        // next update.
        moveContent(next);
        startAutoScroll(inside, kBounceBackSeconds, true);
      } else {
        moveContent(inside);
        notify(EventType::autoscrollEnded);
      }
      return;
    }
    moveContent(next);
    if (velocity_.length() < kStopSpeed) {
      gliding_ = false;
      notify(EventType::autoscrollEnded);
    }
  }
  if (autoScrolling_) {
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoDuration_);
    // Attenuated: cubic ease-out, fast at first and settling gently.
    float eased = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    moveContent(Vec2::lerp(autoStart_, autoTarget_, eased));
    if (t >= 1) {
      // Cleared before the end is reported, so a handler that starts another scroll from
      // autoscrollEnded is not undone.
      autoScrolling_ = false;
      moveContent(autoTarget_);
      notify(EventType::autoscrollEnded);
    }
  }
}

void ScrollView::draw(Renderer* renderer, const AffineTransform& worldTransform) {
  Layout::draw(renderer, worldTransform);
  // The bar is drawn in draw() of the view, under the content: content rarely covers the view's edge.
  if (barVisibleTime_ <= 0 || scrollBarOpacity_ == 0) return;
  uint8_t opacity = uint8_t(scrollBarOpacity_ * std::min(1.0f, barVisibleTime_ / kBarFadeSeconds));
  const Size& view = getContentSize();
  const Size& inner = inner_->getContentSize();
  if (allowsY() && inner.height > view.height) {
    // The bar takes the same share of the view as the view takes of the content. View 400 and
    // content 1000 give length 160 and travel 240; at 25 percent y is 180. During a bounce the
    // percent leaves 0 to 100 and the bar slides past the edge.
    float length = view.height * view.height / inner.height;
    float travel = view.height - length;
    float y = travel * (1 - getScrolledPercentVertical() / 100);
    drawColorRect(renderer, AffineTransform::translation(view.width - kBarWidth, y).concat(worldTransform),
                  {kBarWidth, length}, Color3B{90, 58, 46}, opacity);
  }
  if (allowsX() && inner.width > view.width) {
    float length = view.width * view.width / inner.width;
    float x = (view.width - length) * getScrolledPercentHorizontal() / 100;
    drawColorRect(renderer, AffineTransform::translation(x, 0).concat(worldTransform), {length, kBarWidth},
                  Color3B{90, 58, 46}, opacity);
  }
}

}  // namespace whisk::ui
