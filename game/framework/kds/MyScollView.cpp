#include "game/framework/kds/MyScollView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "game/framework/kds/MoveSprite.h"

namespace KDS {

using whisk::AffineTransform;
using whisk::Event;
using whisk::Node;
using whisk::Touch;
using whisk::Vec2;

// The layer of pulled-out items: a child of the strip that the strip's clipped pass skips, so the strip
// draws it on its own after the clipping has ended.
class MyScollView::TopLayer : public Node {
 public:
  void visit(whisk::Renderer* renderer, const AffineTransform& parentTransform) override {
    if (drawing) Node::visit(renderer, parentTransform);
  }
  bool drawing = false;
};

namespace {

// Moves `node` under `parent` keeping where it stands on screen, and lets it run again.
void moveKeepingWorldPosition(Node* node, Node* parent) {
  // Removal may drop the last counted reference, so the node is held until the new parent has it.
  // The node needs a parent on entry, and its screen position is read while that parent can still
  // convert it. Removing without cleanup keeps its actions for resume to continue.
  whisk::RefPtr<Node> keepAlive(node);
  Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
  node->removeFromParentAndCleanup(false);
  parent->addChild(node);
  node->setPosition(parent->convertToNodeSpace(world));
  node->resume();
}

}  // namespace

MyScollView* MyScollView::create(float width, float height) {
  return whisk::createAutoreleased<MyScollView>(width, height);
}

bool MyScollView::init(float width, float height) {
  if (!ScrollView::init()) return false;
  setContentSize({width, height});
  setAnchorPoint({0.5f, 0.5f});
  topLayer_ = whisk::createAutoreleased<TopLayer>();
  addProtectedChild(topLayer_, kTopLayerZOrder);
  return true;
}

MyScollView::~MyScollView() {
  // Items kept by someone else must not call back into a strip that is gone.
  for (auto& item : items_) {
    item->touchBeganFunction = nullptr;
    item->touchEndedFunction = nullptr;
    item->backEndFunction = nullptr;
    item->originFunction = nullptr;
  }
}

// --- layout --------------------------------------------------------------------------------------------

void MyScollView::clearItems() {
  for (auto& item : items_) {
    if (item->getParent() == getInnerContainer() || item->getParent() == topLayer_) item->removeFromParent();
  }
  items_.clear();
  touchedItem_ = nullptr;
}

void MyScollView::setAdapter(MyBaseAdapter* adapter) {
  whisk::RefPtr<MyBaseAdapter> keep(adapter);
  adapter_ = adapter;
  clearItems();
  if (!adapter) return;
  adapter->setMyScollView(this);
  float largestWidth = 0, largestHeight = 0;
  for (unsigned int i = 0; i < adapter->getCount(); ++i) {
    EventSprite* item = adapter->getItem(i);
    if (!item) continue;  // a missing picture has been logged; the strip closes up
    items_.emplace_back(item);
    largestWidth = std::max(largestWidth, item->getContentSize().width);
    largestHeight = std::max(largestHeight, item->getContentSize().height);
  }
  if (getDirection() == Direction::vertical) {
    layOutVertical(largestWidth, largestHeight);
  } else {
    layOutHorizontal(largestWidth, largestHeight);
  }
  for (auto& item : items_) {
    item->touchBeganFunction = [this](EventSprite* it, int tag, Touch* t) { return touchDown(it, tag, t); };
    item->touchEndedFunction = [this](EventSprite* it, int tag, Touch* t) { touchEnd(it, tag, t); };
  }
}

void MyScollView::layOutHorizontal(float /*largestWidth*/, float largestHeight) {
  const whisk::Size& view = getContentSize();
  float y = marginBottom_ + std::max(view.height, largestHeight) / 2;
  float x = marginLeft_;
  for (auto& item : items_) {
    float width = item->getContentSize().width;
    x += width / 2;
    item->setPosition(x, y);
    // Two spacing values between neighbours.
    x += width / 2 + 2 * space_;
    getInnerContainer()->addChild(item.get());
    item->savePosition();
  }
  // The container may be smaller than the view: the scroll view then keeps it at the start.
  getInnerContainer()->setContentSize({x + marginRight_ - space_, y + largestHeight / 2 + marginTop_});
  setInnerContainerPosition({0, 0});
}

void MyScollView::layOutVertical(float largestWidth, float /*largestHeight*/) {
  const whisk::Size& view = getContentSize();
  float x = marginLeft_ + std::max(view.width, largestWidth) / 2;
  float y = marginBottom_;
  // From the last item up, so that the first shows at the top.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    float height = (*it)->getContentSize().height;
    y += height / 2;
    (*it)->setPosition(x, y);
    y += space_ + height / 2;
    getInnerContainer()->addChild(it->get());
    (*it)->savePosition();
  }
  whisk::Size content{x + largestWidth / 2 + marginRight_, y + marginTop_ - space_};
  getInnerContainer()->setContentSize(content);
  setInnerContainerPosition({0, view.height - content.height});
}

void MyScollView::changeAdapter(MyBaseAdapter* adapter) {
  whisk::RefPtr<MyBaseAdapter> keep(adapter);
  stopAutoScroll();
  clearItems();
  getInnerContainer()->removeAllChildren();
  getInnerContainer()->stopAllActions();
  getInnerContainer()->setPosition(0, 0);
  topLayer_->removeAllChildren();
  topLayer_->setPosition(0, 0);
  setAdapter(adapter);
}

void MyScollView::updateButton() { changeAdapter(adapter_.get()); }

// --- item touches --------------------------------------------------------------------------------------

Node* MyScollView::getTopLayer() const { return topLayer_; }

bool MyScollView::holdsPulledOutItem() const { return topLayer_->getChildrenCount() > 0; }

bool MyScollView::touchDown(EventSprite* item, int, Touch* touch) {
  // While an item is out, only that item may be touched (to be dragged on).
  if (holdsPulledOutItem()) return item->getParent() == topLayer_;
  if (!isVisible()) return false;
  if (isClippingEnabled()) {
    const whisk::Size& view = getContentSize();
    if (!whisk::Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(touch->getLocation()))) {
      return false;
    }
  }
  touchedItem_ = item;
  return true;
}

void MyScollView::touchEnd(EventSprite* item, int, Touch* touch) {
  // The click function may drop the strip, yet forgetTouchedItem still has to run on it
  // afterwards.
  whisk::RefPtr<MyScollView> keepAlive(this);
  if (!moved_ || item->isRequsetMove()) {
    MyBaseAdapter::ItemClick click = adapter_ ? adapter_->getItemClick() : nullptr;
    if (click) {
      auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
      // An item no longer in items_ is reported with -1 cast to unsigned, the largest index value.
      unsigned int index = found == items_.end() ? static_cast<unsigned int>(-1)
                                                 : static_cast<unsigned int>(found - items_.begin());
      click(item, index, this);
    }
  } else {
    item->onTouchCancle(touch, nullptr);
  }
  forgetTouchedItem();
}

void MyScollView::forgetTouchedItem() {
  if (touchedItem_) touchedItem_->setLockMove(false);
  touchedItem_ = nullptr;
}

// --- the strip's own touches ---------------------------------------------------------------------------

bool MyScollView::onTouchBegan(Touch* touch, Event* event) {
  if (holdsPulledOutItem()) return false;
  moved_ = false;
  dragReleased_ = false;
  bool claimed = ScrollView::onTouchBegan(touch, event);
  // The item holds still while the strip may still scroll under the finger.
  if (touchedItem_) touchedItem_->setLockMove(claimed);
  // The top layer takes over the container's offset, so that it starts the gesture lined up with
  // the scrolled items.
  topLayer_->setPosition(getInnerContainer()->getPosition());
  return claimed && isVisible();
}

void MyScollView::holdStill(Touch* touch, Event* event) {
  if (!dragReleased_) {
    dragReleased_ = true;
    // The scroll view is told once that its drag is over; after that dragReleased_ keeps later
    // moves and the final end or cancel from reaching it.
    ScrollView::onTouchCancelled(touch, event);
  }
  // A bounce back into range may go on; a glide would carry the strip away under the item.
  Vec2 position = getInnerContainer()->getPosition();
  const whisk::Size& view = getContentSize();
  const whisk::Size& inner = getInnerContainer()->getContentSize();
  // The lowest position in range on each axis: a view 400 wide over a container 1000 wide gives
  // -600, so at -650 the auto scroll is left running. A container smaller than the view gives 0,
  // the only position then in range.
  Vec2 lowest(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
  bool inRange = position.x <= 0 && position.y <= 0 && position.x >= lowest.x && position.y >= lowest.y;
  if (inRange) stopAutoScroll();
  getInnerContainer()->stopAllActions();
}

void MyScollView::onTouchMoved(Touch* touch, Event* event) {
  topLayer_->setPosition(getInnerContainer()->getPosition());
  if (touchedItem_ && touchedItem_->isRequsetMove()) {
    holdStill(touch, event);
    return;
  }
  if (dragReleased_) return;
  ScrollView::onTouchMoved(touch, event);
  topLayer_->setPosition(getInnerContainer()->getPosition());

  Vec2 d = touch->getLocation() - touch->getStartLocation();
  float distance = d.length();
  float angle = std::fabs(std::atan2(d.y, d.x)) * 180.0f / 3.14159265f;
  bool horizontal = getDirection() != Direction::vertical;
  if (std::fabs(horizontal ? d.x : d.y) > kClickSlop) moved_ = true;
  if (distance > kDecideDistance && touchedItem_) {
    bool across = horizontal ? (angle > 30 && angle < 150) : (angle < 60 || angle > 150);
    if (across) {
      touchedItem_->setLockMove(false);
    } else {
      // A scroll: the item stays locked and is forgotten.
      touchedItem_ = nullptr;
    }
  }
  if (touchedItem_ && touchedItem_->isRequsetMove()) {
    pullOut(touchedItem_);
    holdStill(touch, event);
  }
}

void MyScollView::pullOut(EventSprite* item) {
  topLayer_->removeAllChildren();
  moveKeepingWorldPosition(item, topLayer_);
  Node* container = getInnerContainer();
  Node* top = topLayer_;
  // The item's place is in the container: an item let go while the strip still slides in goes home to
  // its place as the strip stands, not to where the strip was when the item was pulled out.
  item->originFunction = [item, container, top] {
    auto* moving = dynamic_cast<MoveSprite*>(item);
    Vec2 place = moving ? moving->getOrnPoint() : item->getPosition();
    return top->convertToNodeSpace(container->convertToWorldSpace(place));
  };
  item->backEndFunction = [container](EventSprite* back) {
    back->originFunction = nullptr;
    if (back->getParent()) moveKeepingWorldPosition(back, container);
  };
}

void MyScollView::onTouchEnded(Touch* touch, Event* event) {
  forgetTouchedItem();
  if (!dragReleased_) ScrollView::onTouchEnded(touch, event);
}

void MyScollView::onTouchCancelled(Touch* touch, Event* event) {
  forgetTouchedItem();
  if (!dragReleased_) ScrollView::onTouchCancelled(touch, event);
}

// --- drawing -------------------------------------------------------------------------------------------

void MyScollView::visit(whisk::Renderer* renderer, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  ScrollView::visit(renderer, parentTransform);
  // The flag is up for this second pass only; left on, the layer would also be drawn in the
  // clipped pass. The layer is handed the strip's full transform as its parent transform.
  topLayer_->drawing = true;
  topLayer_->visit(renderer, getNodeToParentTransform().concat(parentTransform));
  topLayer_->drawing = false;
}

}  // namespace KDS
