#include "game/framework/EventLayer.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

using namespace whisk;

bool EventLayer::init(const Color4B& color, bool swallow) {
  Size visible = Director::getInstance()->getVisibleSize();
  if (!LayerColor::init(color, visible.width, visible.height)) return false;
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(swallow);
  // Claimed so that its end reaches this layer too; not swallowed, so the screen still gets it.
  listener_->onTouchBegan = [this](Touch* touch, Event*) {
    touchBegine(touch);
    return true;
  };
  listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnd(touch); };
  listener_->onTouchCancelled = [this](Touch* touch, Event*) { touchCancle(touch); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
  return true;
}
