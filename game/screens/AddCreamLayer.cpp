/*
 * Drives the cupcake's entrance, the choice of a cream and the bag-controlled reveal through
 * callbacks. init reads the resting places from the loaded scene and hides the cup, bag and next
 * button; the entrance then brings in the cup and the strip. freeClick replaces cream_, and the
 * first choice also flies in the bag, whose arrival calls makeBagDraggable. From then on the bag's
 * touch events pause or resume whatever cream_ points to, so that pointer is the state shared by
 * the strip and the bag's listeners. The reveal's endFunction leads to creamComplete, which shows
 * the button that touchEnd acts on.
 */
#include "game/screens/AddCreamLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/CupcakeParts.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/framework/kds/MyBaseAdapter.h"
#include "game/framework/kds/MyScollView.h"
#include "game/framework/kds/ShadeMaskSprite.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
constexpr int kMoreGameZOrder = 15;
constexpr int kCheerZOrder = 50;
constexpr int kCreamZOrder = 1;
constexpr float kShadowSeconds = 0.3f;
// The hint over the cupcake: from 50 left to 50 right of a point 100 above it.
constexpr float kHintAbove = 100;
constexpr float kHintReach = 50;
constexpr float kHintSeconds = 0.8f;

}  // namespace

AddCreamLayer* AddCreamLayer::create() { return createAutoreleased<AddCreamLayer>(); }

// --- creation ---------------------------------------------------------------------------------------

bool AddCreamLayer::init() {
  if (!BaseDecorationLayer::init()) return false;
  categories_ = {kCategory};
  if (!loadStudioLayer(kScene)) return false;
  setHighlight(Sprite::create(kHighlight));

  addShelfStrip("icon_bg");

  // These stay hidden until their own moment: the cup in showCupcake, the bag at the first
  // freeClick, the button in creamComplete. Hiding leaves their positions alone, and those are
  // read just below as the targets of the entrances.
  for (const char* name : {"btn_next", "cupdec", "tool"}) {
    if (Node* node = studioLayer_->getNodeByName(name)) node->setVisible(false);
  }
  if (Node* cup = studioLayer_->getNodeByName("cupdec")) cupPlace_ = cup->getPosition();
  if (Node* bag = studioLayer_->getNodeByName("tool")) bagPlace_ = bag->getPosition();
  if (Node* next = studioLayer_->getNodeByName("btn_next")) nextPlace_ = next->getPosition();
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  return true;
}

// --- entrance ---------------------------------------------------------------------------------------

void AddCreamLayer::onEnterTransitionDidFinish() {
  BaseDecorationLayer::onEnterTransitionDidFinish();
  SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
  // A set customers_ marks that the entrance has run: a second call still reaches the base and
  // frees unused frames, but adds no second crowd and schedules no second cupcake.
  if (customers_) return;
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OpotionLayer"));
  ActionHelper::delayFunc(kStartDelay, this, [this] {
    showCupcake();
    creatIcon(0);
    showCatagore();
    SoundPlayer::getInstance()->playEffect(kVoice);
  });
}

void AddCreamLayer::showCupcake() {
  Node* cup = studioLayer_->getNodeByName("cupdec");
  if (!cup) return;
  ActionHelper::showBezier(
      cup, cupPlace_, ActionHelper::kShowFromLeft,
      [this] {
        if (Node* shadow = studioLayer_->getNodeByName("plates_shadow")) {
          // Opacity goes to 0 before the node is made visible, so the shadow fades in from nothing
          // once the cup has landed instead of flashing at full strength.
          shadow->setOpacity(0);
          shadow->setVisible(true);
          shadow->runAction(FadeIn::create(kShadowSeconds));
        }
        rockPrompt();
      },
      kCupSeconds);
  cup->setVisible(true);

  CupcakeParts::fillCup(studioLayer_, cup);
}

// RotateBy is relative, so the swing must start from 0: an earlier swing stopped halfway would
// otherwise leave its tilt in all later turns. The finger goes to 30, then -30, then back to 0, so
// the loop closes without a jump, at 2.3 seconds a round (0.5 + 0.15 + 1.0 + 0.15 + 0.5).
void AddCreamLayer::rockPrompt() {
  if (!finger_) return;
  finger_->stopAllActions();
  finger_->setRotation(0);
  finger_->setVisible(true);
  finger_->runAction(RepeatForever::create(Sequence::create(
      RotateBy::create(0.5f, 30), DelayTime::create(0.15f), RotateBy::create(1.0f, -60), DelayTime::create(0.15f),
      RotateBy::create(0.5f, 30))));
}

// --- choosing a cream -------------------------------------------------------------------------------

void AddCreamLayer::creatIcon(unsigned int index) {
  BaseDecorationLayer::creatIcon(index);
  nameStripItemsByIcon();
}

KDS::MyBaseAdapter* AddCreamLayer::createAdapter(const std::string& category) {
  return KDS::MyBaseAdapter::create(FoodData::getIconPath(category));
}

void AddCreamLayer::freeClick(KDS::EventSprite*, unsigned int index, KDS::MyScollView*) {
  stopPrompt();
  Node* cup = studioLayer_->getNodeByName("cupdec");
  if (finger_ && cup && finger_->getParent()) {
    // The path is worked out in world space and then converted for the finger's parent, since cup
    // and finger may have different parents. With the cup at world (400, 300) the finger moves
    // from (350, 400) to (450, 400).
    Vec2 above = cup->getParent()->convertToWorldSpace(cup->getPosition()) + Vec2(0, kHintAbove);
    Node* space = finger_->getParent();
    ActionHelper::runMoveHideAction(finger_, space->convertToNodeSpace(above - Vec2(kHintReach, 0)),
                                    space->convertToNodeSpace(above + Vec2(kHintReach, 0)), kHintSeconds);
  }

  // A half-piped cream is thrown away with its picture.
  if (cream_) {
    if (Sprite* picture = cream_->getSrcSprite()) TextureCache::getInstance().removeTexture(picture->getTexture());
    cream_->removeFromParent();
    // The bag's move and lift listeners test cream_, so it must not keep pointing at the removed
    // node, above all if creating the next reveal fails.
    cream_ = nullptr;
  }
  FoodData::saveIcecreamIndex(static_cast<int>(index));

  if (Node* bag = studioLayer_->getNodeByName("tool"); bag && !bag->isVisible()) {
    ActionHelper::showBackInOut(bag, bagPlace_, ActionHelper::kShowFromRight, [this] { makeBagDraggable(); },
                                kBagSeconds);
    bag->setVisible(true);
  }
  if (Node* next = studioLayer_->getNodeByName("btn_next")) {
    // Stopped first, so that an entrance still running cannot go on moving the hidden button.
    next->stopAllActions();
    next->setVisible(false);
  }

  if (!cup) return;
  const std::vector<std::string> pictures = FoodData::getDecorationPath(getCurrentCategory(), static_cast<int>(index));
  cream_ = ShadeMaskSprite::create(pictures.front(), kMask);
  if (!cream_) return;  // logged by the reveal sprite
  cream_->setPosition(CupcakeParts::creamPlace(cup, cream_->getContentSize().height));
  cup->addChild(cream_, kCreamZOrder);
  cream_->setSpeed(kRevealSpeed);
  cream_->endFunction = [this](KDS::ShadeSprite*) { creamComplete(); };
}

// --- piping -----------------------------------------------------------------------------------------

void AddCreamLayer::makeBagDraggable() {
  Node* bag = studioLayer_->getNodeByName("tool");
  if (!bag || bagDrag_ || !cream_) return;
  // The box of the cream on the cupcake now; later creams sit in the same place and share it.
  Rect target = CocosHelper::getNodeRectInWorld(cream_);
  // Raises the box without changing its size: one spanning y 200 to 300 becomes 240 to 340.
  target.origin.y += kTargetRaise;
  bagDrag_ = TouchMoveComponent::create();
  bagDrag_->setTarget(LQRect::create(target));
  bagDrag_->setCheckPoint({0, 0});
  bagDrag_->addListners(ComponentEvents::ComponentTouchMove, [this](LQComponent*, OperateListner*) { bagMoved(); });
  bagDrag_->addListners(ComponentEvents::ComponentTouchBegan, [bag](LQComponent*, OperateListner*) {
    // Only the tagged glide home is stopped, so a bag caught on its way back follows the finger
    // without being pulled two ways.
    bag->stopActionByTag(kBagRestTag);
  });
  for (const std::string& lifted : {ComponentEvents::ComponentTouchEnd, ComponentEvents::ComponentTouchCancle}) {
    bagDrag_->addListners(lifted, [this, bag](LQComponent*, OperateListner*) {
      // With the finger up there is no move for bagMoved to judge, so the reveal is paused here;
      // otherwise the cream would keep rising with the bag let go.
      if (cream_) cream_->pasuAction();
      // Let go, the bag goes back to rest beside the cupcake, clear of the chef and the buttons.
      bag->stopActionByTag(kBagRestTag);
      Action* rest = EaseSineOut::create(MoveTo::create(kBagRestSeconds, bagPlace_));
      rest->setTag(kBagRestTag);
      bag->runAction(rest);
    });
  }
  bag->addComponent(bagDrag_);
}

void AddCreamLayer::bagMoved() {
  if (!cream_) return;
  if (bagDrag_->checkInlimit()) {
    stopPrompt();
    cream_->resumAction();
  } else {
    cream_->pasuAction();
  }
}

void AddCreamLayer::creamComplete() {
  Node* next = studioLayer_->getNodeByName("btn_next");
  // The button's visibility is the once-only mark: a repeated end callback for the same cream
  // brings no second cheer. freeClick clears the mark by hiding the button.
  if (!next || next->isVisible()) return;
  ActionHelper::showBackInOut(next, nextPlace_, ActionHelper::kShowFromRight, nullptr, kNextSeconds);
  next->setVisible(true);
  if (customers_) customers_->happyAnimal();
  if (particleLayer* cheer = particleLayer::create()) addChild(cheer, kCheerZOrder);
  log("AddCreamLayer: cream %d is complete", FoodData::getIcecreamIndex());
}

// --- buttons ----------------------------------------------------------------------------------------

void AddCreamLayer::touchEnd(ui::Widget* widget) {
  BaseDecorationLayer::touchEnd(widget);
  if (widget->getName() != "btn_next") return;
  widget->setTouchEnabled(false);  // one way out, however often it is tapped
  SceneFlow::replaceSlide(kNextScreen);
}
