/*
 * Drops sprinkles onto the parent node where a finger is lifted. caculatePos has to run first: it
 * draws the parent into a texture and fills tops_ and bottoms_, one entry per pixel column, along
 * with area_, which bounds the touches. touchEnded then picks random columns, asks landingY for a
 * height in each and sends the sprites down in groups. The two switches are kept in members, so
 * they also work before onEnter has made the listener.
 */
#include "game/screens/AddSprinkle.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/RenderTexture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene2d/Sprite.h"
#include "game/framework/PicHelp.h"

using namespace whisk;

namespace {
// Gives 0 to n - 1, and 0 when n is zero or less, where the modulo would be undefined or
// meaningless.
int randomBelow(int n) { return n > 0 ? static_cast<int>(lrand48() % n) : 0; }
}  // namespace

AddSprinkle* AddSprinkle::create() { return createAutoreleased<AddSprinkle>(); }

// --- measuring --------------------------------------------------------------------------------------

void AddSprinkle::caculatePos() {
  if (Node* parent = getParent()) caculatePos(parent->getContentSize());
}

void AddSprinkle::caculatePos(const Size& area) {
  Node* parent = getParent();
  if (!parent) return;
  area_ = area;
  RenderTexture* target = RenderTexture::create(static_cast<int>(area.width), static_cast<int>(area.height));
  if (!target) return;  // logged by the render texture
  RefPtr<RenderTexture> keep(target);
  const Vec2 anchor = parent->getAnchorPoint();
  const Vec2 position = parent->getPosition();
  // The parent's lower-left corner goes to the texture's origin for the drawing, so that picture
  // column 0 is x = 0 of the parent. Anchor and position are put back afterwards, or the cream
  // would jump on screen.
  parent->setAnchorPoint({0, 0});
  parent->setPosition({0, 0});
  target->beginWithClear(0, 0, 0, 0);
  target->drawNode(parent);
  target->end();
  parent->setAnchorPoint(anchor);
  parent->setPosition(position);
  PicHelp::caluteImage(target, tops_, bottoms_);
}

// --- switches ---------------------------------------------------------------------------------------

void AddSprinkle::setEnable(bool enabled) {
  enabled_ = enabled;
  if (listener_) listener_->setEnabled(enabled);
}

void AddSprinkle::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

void AddSprinkle::onEnter() {
  Node::onEnter();
  if (listener_) return;
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setEnabled(enabled_);
  listener_->setSwallowTouches(swallow_);
  listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
  listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

// --- touches ----------------------------------------------------------------------------------------

bool AddSprinkle::inTouchArea(Touch* touch) const {
  Node* parent = getParent();
  if (!parent) return false;
  const Size& size = parent->getContentSize();
  const Vec2 point = parent->convertToNodeSpace(touch->getLocation());
  Director* director = Director::getInstance();
  const Vec2 visibleTop = director->getVisibleOrigin() + Vec2(director->getVisibleSize().width,
                                                              director->getVisibleSize().height);
  // The upper bound is the top of the visible screen, not of the cream, so a finger above the
  // cream counts too. Across, an area 300 wide in a parent 400 wide accepts x from 50 to 350.
  const float top = parent->convertToNodeSpace(visibleTop).y;
  const float left = (size.width - area_.width) / 2;
  const float bottom = (size.height - area_.height) / 2;
  return point.x >= left && point.x <= left + area_.width && point.y >= bottom && point.y <= top;
}

bool AddSprinkle::touchBegan(Touch* touch) { return !paths_.empty() && inTouchArea(touch); }

Sprite* AddSprinkle::makeSprinkle(const std::string& path) const {
  if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(path)) {
    return Sprite::createWithSpriteFrame(frame);
  }
  return Sprite::create(path);
}

// Picks a height between the column's bottom and the lower of its top and the finger. With bottom
// 40, top 300 and the finger at 250 the limit is 250 and the result 131 to 250; with the finger at
// 100 it is 40 to 99. A finger below the column gets the bottom back, which touchEnded then
// rejects as a fall upwards.
int AddSprinkle::landingY(int x, int fromY) const {
  const int limit = std::min(tops_[x], fromY);
  const int bottom = bottoms_[x];
  if (bottom >= limit) return bottom;
  if (limit - bottom <= kBand - 1) return bottom + randomBelow(limit - bottom);
  return limit - randomBelow(kBand);
}

void AddSprinkle::touchEnded(Touch* touch) {
  if (paths_.empty() || !inTouchArea(touch)) return;
  if (touchFunction) touchFunction(touch);
  if (tops_.empty()) return;

  const int columns = static_cast<int>(tops_.size());
  int left = 0;
  int right = columns - 1;
  auto filled = [this](int x) { return tops_[x] != 0 || bottoms_[x] != 0; };
  for (int x = 0; x < columns; ++x) {
    if (filled(x)) { left = x; break; }
  }
  for (int x = columns - 1; x >= 0; --x) {
    if (filled(x)) { right = x; break; }
  }
  // Too narrow a cream to hold the sprinkles' x range: nothing falls.
  if (right - left < kEdgeSpan) return;
  const int fromY = static_cast<int>(getParent()->convertToNodeSpace(touch->getLocation()).y);

  std::map<int, RefPtr<Sprite>> byLanding;
  std::map<int, int> columnOf;
  for (int i = 0; i < kBurst; ++i) {
    Sprite* sprinkle = makeSprinkle(paths_[randomBelow(static_cast<int>(paths_.size()))]);
    if (!sprinkle) continue;  // logged by the texture cache
    sprinkle->setRotation(static_cast<float>(randomBelow(360)));
    // With left 20 and right 120 the random part is 0 to 78, so x runs from 30 to 108.
    const int x = left + kEdgeLeft + randomBelow(right - left - kEdgeSpan + 1);
    sprinkle->setPosition(static_cast<float>(x), static_cast<float>(fromY));
    sprinkle->setVisible(false);
    const int landing = landingY(std::min(x, columns - 1), fromY);
    // A repeated height is dropped without a new try, so a burst may hold fewer than kBurst
    // sprinkles.
    if (byLanding.count(landing)) continue;  // one sprinkle per landing height
    byLanding.emplace(landing, sprinkle);
    columnOf.emplace(landing, x);
  }

  int count = 0;
  for (auto& [landing, sprinkle] : byLanding) {
    if (fromY < landing) continue;  // it would have to fall upwards
    addChild(sprinkle.get());
    // The integer division makes the groups: sprinkles 0 to 3 start at once, 4 to 7 after 0.15 s,
    // 8 to 11 after 0.3 s. The map is sorted by height, so the lowest landings go first.
    const float delay = static_cast<float>(count / kGroup) * kGroupDelay;
    ++count;
    sprinkle->runAction(Sequence::create(
        DelayTime::create(delay), Show::create(),
        EaseIn::create(MoveTo::create(kFallSeconds, {static_cast<float>(columnOf[landing]), static_cast<float>(landing)}),
                       kFallRate)));
  }
}
