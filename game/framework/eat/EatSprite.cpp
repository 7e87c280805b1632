/*
 * Shows food that loses a piece at each bite and measures what is left. The food hangs in one
 * inverted clip above a second one with darker copies; a released touch adds a mark to both
 * stencils, at different scales, and the darker copy shows where only the food is cut. A timer has
 * the whole node drawn off screen, bites included, and reports the fraction. CloneSprite copies
 * the food present at that moment, so the food has to be added first.
 */
#include "game/framework/eat/EatSprite.h"

#include <optional>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/RenderTexture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "game/framework/eat/EatCount.h"

using whisk::Event;
using whisk::Touch;
using whisk::Vec2;

namespace {

constexpr const char* kCheckKey = "EatSprite::checkEatStatus";

whisk::Color3B darker(const whisk::Color3B& c) {
  return {uint8_t(c.r * EatSprite::kDarker), uint8_t(c.g * EatSprite::kDarker), uint8_t(c.b * EatSprite::kDarker)};
}

whisk::ClippingNode* makeBiteClip(whisk::Node* stencil) {
  whisk::ClippingNode* clip = whisk::ClippingNode::create(stencil);
  // Nearly clear parts of a bite picture do not cut, so its transparent border leaves no hole.
  clip->setAlphaThreshold(0.05f);
  // Inverted, the clip shows its content where the stencil is empty, so food without bites is
  // whole.
  clip->setInverted(true);
  return clip;
}

}  // namespace

EatSprite* EatSprite::create() { return whisk::createAutoreleased<EatSprite>(); }

bool EatSprite::init() {
  if (!Node::init()) return false;
  // This size is also the frame that checkEatStatus measures in.
  setContentSize(whisk::Director::getInstance()->getWinSize());
  setAnchorPoint({0, 0});
  setPosition(0, 0);
  biteStencil_ = whisk::Layer::create();
  rimStencil_ = whisk::Layer::create();
  foodClip_ = makeBiteClip(biteStencil_.get());
  rimClip_ = makeBiteClip(rimStencil_.get());
  // The food lies above the rim clip and hides the darker copies until it is bitten.
  addChild(foodClip_, 3);
  addChild(rimClip_, 2);
  return true;
}

EatSprite::~EatSprite() {
  // The listener's lambdas hold a plain this and must not be called after destruction.
  if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
}

// --- food ----------------------------------------------------------------------------------------------

void EatSprite::addSprite(whisk::Sprite* sprite) {
  if (!sprite) return;
  // This second list serves the hit test and CloneSprite; the clip only draws.
  foodSprites_.emplace_back(sprite);
  foodClip_->addChild(sprite);
}

void EatSprite::addDownSprite(whisk::Sprite* sprite) {
  if (!sprite) return;
  // Darkens the given sprite itself, not a copy.
  sprite->setColor(darker(sprite->getColor()));
  rimClip_->addChild(sprite);
}

// The copies take over the placement as it is now and do not follow later changes to the food.
// Each call adds another set.
void EatSprite::CloneSprite() {
  for (auto& food : foodSprites_) {
    whisk::Sprite* copy = whisk::Sprite::createWithSpriteFrame(food->getSpriteFrame());
    if (!copy) continue;
    copy->setPosition(food->getPosition());
    copy->setRotation(food->getRotation());
    copy->setScale(food->getScaleX(), food->getScaleY());
    copy->setAnchorPoint(food->getAnchorPoint());
    copy->setColor(darker(food->getColor()));
    rimClip_->addChild(copy);
  }
}

// --- lifecycle -----------------------------------------------------------------------------------------

void EatSprite::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (!listener_) {
    listener_ = whisk::EventListenerTouchOneByOne::create();
    // Nodes below can still receive the touch.
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegin(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  }
  // Entering again while still registered must not register the listener twice.
  if (listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
  if (checkEnable_) scheduleCheck();
}

void EatSprite::onExitTransitionDidStart() {
  // Removed as the exit transition starts, so no bite begins while the scene is leaving.
  if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
  Node::onExitTransitionDidStart();
}

void EatSprite::scheduleCheck() {
  schedule([this](float dt) { checkEatStatus(dt); }, kCheckSeconds, kCheckKey);
}

// --- bites ---------------------------------------------------------------------------------------------

bool EatSprite::onTouchBegin(Touch* touch, Event*) {
  // An unclaimed touch has no end, so a disabled food gets no mark either.
  if (!enable_) return false;
  for (auto& food : foodSprites_) {
    const whisk::Size& size = food->getContentSize();
    // The picture's rectangle, not its pixels: a touch on a clear corner still bites.
    if (!whisk::Rect(0, 0, size.width, size.height).containsPoint(food->convertToNodeSpace(touch->getLocation()))) {
      continue;
    }
    // The crumbs go into the parent, not into this node, so the measurement does not draw and
    // count them.
    if (whisk::Node* parent = getParent()) {
      if (whisk::ParticleSystem* crumbs = whisk::ParticleSystem::create(biteParticle)) {
        crumbs->setPosition(parent->convertToNodeSpace(touch->getLocation()));
        crumbs->setAutoRemoveOnFinish(true);
        parent->addChild(crumbs, 15);
      }
    }
    if (biteCallback) {
      // The copy stays valid if the call-back replaces biteCallback while it runs.
      auto bite = biteCallback;
      bite();
    }
    // Stops at the first food hit, so a touch on overlapping foods is one bite. Claiming the touch
    // is what brings onTouchEnded.
    return true;
  }
  return false;
}

void EatSprite::onTouchEnded(Touch* touch, Event*) {
  whisk::AudioEngine::getInstance().playEffect(biteSound, false, 1.0f, 0.0f, 1.0f);
  // The mark goes where the finger is lifted, which may be away from the food it started on.
  Vec2 point = convertToNodeSpace(touch->getLocation());
  stamp(biteStencil_.get(), point, 1.0f);
  stamp(rimStencil_.get(), point, kRimScale);
}

void EatSprite::stamp(whisk::Node* stencil, const Vec2& point, float scale) {
  whisk::Sprite* mark = whisk::Sprite::create(bitePicture);
  if (!mark) return;  // the texture cache has logged the missing picture
  mark->setPosition(point);
  mark->setScale(scale);
  // Marks pile up in the stencil until reset() removes them.
  stencil->addChild(mark);
}

// --- measuring -----------------------------------------------------------------------------------------

int EatSprite::calcute(const whisk::Image& image) const { return int(countVisibleFoodPixels(image)); }

void EatSprite::checkEatStatus(float) {
  if (!enable_) return;
  const whisk::Size& size = getContentSize();
  if (!reader_.drawAndRead({this}, size, drawnBounds())) return;  // no renderer or target: logged, nothing to compare
  unsigned int count = unsigned(calcute(reader_.picture()));
  // With 2000 pixels in the first check and 1500 in a later one, the report is 0.25; the first
  // check itself reports nothing.
  std::optional<float> eaten = counts_.record(count);
  if (eaten && percentCallback) {
    auto report = percentCallback;  // the call-back may replace itself
    report(*eaten);
  }
}

namespace {

// The rectangles of `node`'s children and of theirs, in the space `toSpace` maps `node`'s space to.
void addChildRectangles(const whisk::Node* node, const whisk::AffineTransform& toSpace, std::optional<whisk::Rect>& bounds) {
  for (const whisk::Node* child : node->getChildren()) {
    // The child's own transform comes first, then the way from its parent outwards. A 20 x 20
    // child with its lower left corner at (10, 0), in a node at (100, 50), gives the box (110, 50,
    // 20, 20).
    const whisk::AffineTransform childToSpace = child->getNodeToParentTransform().concat(toSpace);
    const whisk::Size& size = child->getContentSize();
    const whisk::Rect box = childToSpace.applyToRect(whisk::Rect(0, 0, size.width, size.height));
    bounds = bounds ? bounds->unionWithRect(box) : box;
    // Descends because children may reach beyond their parent's rectangle.
    addChildRectangles(child, childToSpace, bounds);
  }
}

}  // namespace

whisk::Rect EatSprite::drawnBounds() const {
  // The food, the darker copies and anything hung on them; the bite stencils only cut.
  std::optional<whisk::Rect> bounds;
  for (whisk::ClippingNode* clip : {foodClip_, rimClip_}) {
    // Includes this node's own transform, so the bounds are in its parent's space, matching a node
    // drawn as if placed on the screen at its position.
    addChildRectangles(clip, clip->getNodeToParentTransform().concat(getNodeToParentTransform()), bounds);
  }
  // Without any sprites the rectangle is empty, and the reader widens it to one pixel.
  return bounds ? *bounds : whisk::Rect();
}

float EatSprite::getEatPercentage() const { return counts_.eatenFraction(); }

void EatSprite::reset() {
  biteStencil_->removeAllChildren();
  rimStencil_->removeAllChildren();
  // Drops every callback scheduled on this node, not only the check. The check is then scheduled
  // anew, and with the counts forgotten its next run sets the new whole from the unbitten food.
  unscheduleAllCallbacks();
  counts_.forget();
  if (checkEnable_) scheduleCheck();
}
