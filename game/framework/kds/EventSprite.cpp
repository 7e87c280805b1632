/*
 * Carries the touches of a single listener to the owner's function members by way of virtual
 * handlers that subclasses can extend. The listener is made late, either when an entry transition
 * finishes or when a priority is set first, and it takes over the swallow and enabled flags stored
 * until then. A release on the item and one off it reach different functions, and either one lifts
 * the move lock. Functions are copied before the call because the owner's code may replace them
 * while they run.
 */
#include "game/framework/kds/EventSprite.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"

namespace KDS {

using whisk::Event;
using whisk::Touch;

EventSprite* EventSprite::create(const std::string& path) { return whisk::createAutoreleased<EventSprite>(path); }

EventSprite* EventSprite::createWithTex(whisk::Texture2D* texture) {
  if (!texture) {
    whisk::logOnce("EventSprite::createWithTex: the texture is null");
    return nullptr;
  }
  return whisk::createAutoreleased<EventSprite>(texture, whisk::Rect({0, 0}, texture->contentSize()));
}

EventSprite* EventSprite::createWithSpriteFrame(whisk::SpriteFrame* frame) {
  if (!frame) {
    whisk::logOnce("EventSprite::createWithSpriteFrame: the frame is null");
    return nullptr;
  }
  return whisk::createAutoreleased<EventSprite>(frame);
}

EventSprite* EventSprite::createWithNoCache(const std::string& path) {
  return whisk::createAutoreleasedBy<EventSprite>([&](EventSprite* item) { return item->initWithNoCache(path); });
}

bool EventSprite::initWithNoCache(const std::string& path) {
  whisk::Image image;
  if (!image.loadFromFile(path)) return false;  // the image has logged why
  // Tells the texture whether the colours already carry their alpha; multiplying them a second
  // time would darken half-transparent edges.
  whisk::PixelAlpha alpha =
      image.hasPremultipliedAlpha() ? whisk::PixelAlpha::premultiplied : whisk::PixelAlpha::premultiply;
  whisk::RefPtr<whisk::Texture2D> texture(
      whisk::Texture2D::create(image.getData(), image.getWidth(), image.getHeight(), alpha));
  if (!texture) return false;
  return init(texture.get(), whisk::Rect({0, 0}, texture->contentSize()));
}

// The listener's callbacks hold a bare pointer to this item, so it must leave the dispatcher
// before the item is gone.
EventSprite::~EventSprite() { removeListener(); }

// --- touch switches ----------------------------------------------------------------------------------

void EventSprite::setSwallowTouches(bool swallow) {
  swallowTouches_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

// The flag is stored as well, so a call before the first entry still takes effect once the
// listener is made. Until then isEnable() answers false even after setEnable(true).
void EventSprite::setEnable(bool enable) {
  enabled_ = enable;
  if (listener_) listener_->setEnabled(enable);
}

bool EventSprite::isEnable() const { return listener_ && listener_->isEnabled(); }

// Called before the first entry, this makes the listener itself; the entry then finds one and
// leaves the fixed priority alone.
void EventSprite::setTouchProtity(int priority) {
  if (!listener_) createListner();
  removeListener();
  getEventDispatcher()->addEventListenerWithFixedPriority(listener_.get(), priority);
}

// The listener object is kept, so it can be registered again later. A second call finds it
// unregistered and does nothing.
void EventSprite::removeListener() {
  if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
}

void EventSprite::reAddListner() {
  if (!listener_) createListner();
  removeListener();
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

// --- lifecycle -----------------------------------------------------------------------------------------

void EventSprite::onEnterTransitionDidFinish() {
  Sprite::onEnterTransitionDidFinish();
  // Tests for the listener, not for its registration: an item silenced by removeListener() stays
  // silent when it enters again, until reAddListner() or setTouchProtity() is called.
  if (!listener_) {
    createListner();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
  }
}

void EventSprite::createListner() {
  listener_ = whisk::EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(swallowTouches_);
  listener_->setEnabled(enabled_);
  listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancle(t, e); };
}

// --- touches -------------------------------------------------------------------------------------------

bool EventSprite::isContain(Touch* touch) {
  const whisk::Size& size = getContentSize();
  // The conversion undoes the item's own scale and rotation, so the unscaled content size is the
  // right measure.
  return whisk::Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool EventSprite::onTouchBegan(Touch* touch, Event*) {
  if (!isContain(touch) || !isVisible()) return false;
  if (!touchBeganFunction) return true;
  // Copied: the function may replace itself or remove this item.
  BeganFunction began = touchBeganFunction;
  return began(this, getTag(), touch);
}

void EventSprite::onTouchMoved(Touch* touch, Event*) {
  // Steps off the item are not reported, but the touch stays claimed and reports resume when the
  // finger returns.
  if (lockMove_ || !touchMovedFunction || !isContain(touch)) return;
  TouchFunction moved = touchMovedFunction;
  moved(this, getTag(), touch);
}

void EventSprite::onTouchEnded(Touch* touch, Event*) {
  // Unlocked before the owner is told, so a lock set inside its function remains.
  lockMove_ = false;
  // The owner's function may drop the last other reference to this item while the handler is still
  // running.
  whisk::RefPtr<EventSprite> keepAlive(this);
  if (isContain(touch)) {
    if (touchEndedFunction) {
      TouchFunction ended = touchEndedFunction;
      ended(this, getTag(), touch);
    }
  } else if (touchCancelFunction) {
    TouchFunction cancel = touchCancelFunction;
    cancel(this, getTag(), touch);
  }
}

void EventSprite::onTouchCancle(Touch* touch, Event*) {
  lockMove_ = false;
  if (touchCancelFunction) {
    whisk::RefPtr<EventSprite> keepAlive(this);
    TouchFunction cancel = touchCancelFunction;
    cancel(this, getTag(), touch);
  }
}

}  // namespace KDS
