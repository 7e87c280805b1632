/*
 * Runs the baking step as a chain in which each stage starts the next. The entrance brings in the
 * oven and the filled tin, a drag puts the tin into the oven, the batter fades into cakes, the tin
 * comes out, and a tap on a cup picks the cupcake for the next screen. fillCups builds cups_ and
 * batters_ in cup order, and the later stages look them up by index. The tin's moves come from
 * poses read in init; where one is missing the chain goes on without the move.
 */
#include "game/screens/BakeLayer.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/FrameStatus.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
constexpr int kBakedZOrder = 5;    // over the batter, under the tap area
constexpr int kChosenZOrder = 45;  // over the tin and the oven door
constexpr int kCheerZOrder = 50;
const Vec2 kBatterPlace{87.5f, 87.17f};
const Vec2 kBakedPlace{86.5f, 109.17f};
constexpr float kRockAngle = 30;
constexpr float kRockSeconds = 0.5f;
constexpr float kRockRest = 0.15f;

// Only the origin is converted; the size stays in the parent's units, so the box is right as long
// as no ancestor is scaled or turned.
Rect worldBox(Node* node) {
  Rect box = node->getBoundingBox();
  box.origin = node->getParent()->convertToWorldSpace(box.origin);
  return box;
}

// The hint hand rocks over the tin: a swing right, a rest, a swing through to the left, a rest, back.
Action* rocking() {
  // The turns add up to 30 - 60 + 30 = 0, so the hand ends each round at its starting angle and
  // does not drift as it repeats. A round lasts 0.5 + 0.15 + 1 + 0.15 + 0.5 = 2.3 s.
  return RepeatForever::create(Sequence::create(
      RotateBy::create(kRockSeconds, kRockAngle), DelayTime::create(kRockRest),
      RotateBy::create(2 * kRockSeconds, -2 * kRockAngle), DelayTime::create(kRockRest),
      RotateBy::create(kRockSeconds, kRockAngle)));
}
}  // namespace

BakeLayer* BakeLayer::create() { return createAutoreleased<BakeLayer>(); }

// --- creation ---------------------------------------------------------------------------------------

bool BakeLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(sceneFile())) return false;
  for (const char* name : {"oven", "mould"}) {
    if (Node* node = studioLayer_->getNodeByName(name)) node->setVisible(false);
  }
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  // The cups may not be tapped before the cakes are baked; bakeDone turns the areas on and choose
  // turns them off again.
  setTapAreasEnabled(false);
  // The poses are read now and the timeline then leaves the tin alone, so only the screen moves it.
  if (studioLayer_->getAction()) {
    poses_ = FrameStatus::create("mould");
    poses_->setSearchAction(studioLayer_->getAction());
    // A missing pose is logged but does not fail init, because tinInOven and bakeDone both check
    // for a null action.
    for (const char* pose : {"inOven", "bakeEnd"}) {
      if (poses_->searchFrame(pose).empty()) log("BakeLayer: %s has no \"%s\" pose for the tin", kScene, pose);
    }
    poses_->remove();
    poses_->setSearchAction(nullptr);
  }
  return true;
}

void BakeLayer::setTapAreasEnabled(bool enabled) {
  for (int i = 0; i < kCupCount; ++i) {
    if (auto* area = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName(formatString("touch%d", i)))) {
      area->setTouchEnabled(enabled);
    }
  }
}

// --- entrance ---------------------------------------------------------------------------------------

void BakeLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  // customers_ doubles as the mark that the entrance has run, so coming back to this screen does
  // not play it a second time.
  if (customers_) return;
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OpotionLayer"));
  SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
  ActionHelper::delayFunc(kOvenDelay, this, [this] {
    Node* oven = studioLayer_->getNodeByName("oven");
    if (!oven) return;
    ActionHelper::showBackInOut(oven, oven->getPosition(), ActionHelper::kShowFromRight, nullptr, kOvenSeconds);
    oven->setVisible(true);
  });
  ActionHelper::delayFunc(kTinDelay, this, [this] { showPan("mould"); });
}

// --- the tin ----------------------------------------------------------------------------------------

void BakeLayer::showPan(const std::string& name) {
  Node* tin = studioLayer_->getNodeByName(name);
  if (!tin) {
    log("BakeLayer: %s has no tin \"%s\"", kScene, name.c_str());
    return;
  }
  SoundPlayer::getInstance()->playEffect(kOvenVoice);
  SoundPlayer::getInstance()->playEffect(kFlyInSound);
  // The cups are filled before the tin moves, so it arrives complete. fillCups appends to its
  // lists and is meant to run once per screen.
  fillCups();
  ActionHelper::showBezier(
      tin, tin->getPosition(), ActionHelper::kShowFromLeft,
      [this, tin] {
        Node* limit = studioLayer_->getNodeByName("limit");
        if (!limit) {
          log("BakeLayer: %s has no oven area \"limit\"", kScene);
          return;
        }
        // The drag is attached in the arrival callback, so the tin cannot be pulled away while it
        // is still flying in.
        drag_ = TouchMoveComponent::create();
        drag_->setBrintTop(false);
        drag_->setMoveType(MoveToTarget);
        drag_->setTarget(LQRect::create(worldBox(limit)));
        drag_->addListners(ComponentEvents::ComponentTouchEnd, [this](LQComponent*, OperateListner*) { tinInOven(); });
        tin->addComponent(drag_);
        if (finger_ && finger_->getParent()) {
          // The hint hand, the tin and the oven area may have different parents, so both ends of
          // the hand's path are taken through world space into the hand's own parent.
          Node* space = finger_->getParent();
          ActionHelper::runBezierMoveHideAction(finger_, space->convertToNodeSpace(tin->convertToWorldSpaceAR({0, 0})),
                                                space->convertToNodeSpace(limit->convertToWorldSpaceAR({0, 0})),
                                                kFingerSeconds);
        }
      },
      kTinSeconds);
  tin->setVisible(true);
}

// Each cup shows the liner the player dropped into it and the raw batter poured on the liners screen.
void BakeLayer::fillCups() {
  const std::vector<int>& liners = FoodData::getCupIndexs();
  const std::vector<std::string> linerPictures = FoodData::getIconPath("nomalCup");
  const std::vector<std::string> fall = FoodData::getFallPath();
  for (size_t i = 0; i < liners.size() && i < kCupCount; ++i) {
    Node* cup = studioLayer_->getNodeByName(formatString("cup%d", static_cast<int>(i)));
    if (!cup) continue;
    cups_.push_back(cup);
    // The cup's own picture only gives its shape; what goes into it stays visible.
    cup->setCascadeOpacityEnabled(false);
    cup->setOpacity(0);
    const int liner = liners[i];
    // The liner number is checked against the picture list before use. A number outside it, such
    // as -1, leaves the cup without paper, but the batter below is still added.
    if (liner >= 0 && liner < static_cast<int>(linerPictures.size())) {
      if (Sprite* paper = Sprite::create(linerPictures[liner])) {
        if (ClippingNode* clip = CocosHelper::addCentredClip(cup, Sprite::create(kLinerMask))) {
          paper->setPosition(CocosHelper::centreOf(cup));
          clip->addChild(paper);
        }
      }
    } else {
      log("BakeLayer: cup %d has liner %d, which is not among the %d liners", static_cast<int>(i), liner,
          static_cast<int>(linerPictures.size()));
    }
    // The raw batter is the fourth picture of the fall list; with fewer than four pictures, or
    // without a clip to hold it, the cup gets no batter.
    Sprite* batter = fall.size() > 3 ? Sprite::create(fall[3]) : nullptr;
    ClippingNode* clip = batter ? CocosHelper::addCentredClip(cup, Sprite::create(kBatterMask)) : nullptr;
    if (!clip) continue;
    batter->setPosition(kBatterPlace);
    clip->addChild(batter);
    batters_.push_back(batter);
  }
}

void BakeLayer::tinInOven() {
  // The drag is switched off first, so a finger cannot fight with the move into the oven. The
  // component also supplies the tin, as its owner; without a tin or a pose baking starts at once.
  if (drag_) drag_->setEnabled(false);
  stopPrompt();
  Node* tin = drag_ ? drag_->getOwner() : nullptr;
  ActionInterval* pose = poses_ ? poses_->createAction(kIntoOvenSeconds, "inOven") : nullptr;
  if (!tin || !pose) {
    startBaking();
    return;
  }
  tin->runAction(Sequence::create(pose, CallFunc::create(whileOnStage(this, [this] { startBaking(); }))));
}

// --- baking -----------------------------------------------------------------------------------------

void BakeLayer::startBaking() {
  auto* door = dynamic_cast<Sprite*>(studioLayer_->getNodeByName("oven_close"));
  if (door) door->setVisible(true);
  if (Node* open = studioLayer_->getNodeByName("oven_open")) open->setVisible(false);
  SoundPlayer::getInstance()->playEffect(kCloseDoorSound);
  // The id is kept because bakeDone needs it to stop the loop.
  loopSoundId_ = static_cast<int>(SoundPlayer::getInstance()->playEffectLoop(kOvenLoop));
  stopPrompt();

  if (door) {
    Sprite* lit = Sprite::create(kLightOn);
    if (lit) {
      // The door's current picture and the lit one alternate, which makes the oven light blink
      // until bakeDone stops the door's actions.
      std::vector<SpriteFrame*> frames{door->getSpriteFrame(), lit->getSpriteFrame()};
      door->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, kLightSeconds))));
    }
  }
  // The knob turns back to 0 over the same time as the cakes take to appear, so it works as a
  // timer for the player.
  if (Node* knob = studioLayer_->getNodeByName("buttonRote")) knob->runAction(RotateTo::create(kBakeSeconds, 0));
  bakeCups();
}

void BakeLayer::bakeCups() {
  const std::vector<std::string> bakedPicture = FoodData::getBakePath();
  for (size_t i = 0; i < batters_.size() && i < cups_.size(); ++i) {
    // Batter and cake cross-fade over the same time. The cake is added to the cup itself and not
    // to the batter's clip, so the batter mask does not cut it.
    batters_[i]->runAction(FadeOut::create(kBakeSeconds));
    Sprite* cake = Sprite::create(bakedPicture.front());
    if (!cake) continue;  // the texture cache has logged the missing picture
    cake->setPosition(kBakedPlace);
    cake->setOpacity(0);
    cups_[i]->addChild(cake, kBakedZOrder);
    baked_.push_back(cake);
    // Only the first cake reports the end, as all fades last equally long and bakeDone must run
    // once. The cakes share one picture, so if it is missing no cup gets a cake and the check
    // after the loop takes over.
    if (i == 0) {
      cake->runAction(Sequence::create(FadeIn::create(kBakeSeconds), CallFunc::create(whileOnStage(this, [this] { bakeDone(); }))));
    } else {
      cake->runAction(FadeIn::create(kBakeSeconds));
    }
  }
  if (baked_.empty()) bakeDone();  // nothing to watch: the tin still comes out
}

void BakeLayer::bakeDone() {
  Node* tin = studioLayer_->getNodeByName("mould");
  ActionInterval* pose = poses_ ? poses_->createAction(kOutOfOvenSeconds, "bakeEnd") : nullptr;
  // This part runs last although it is written first: the choice opens when the tin has come to
  // rest. The sounds and the door change below happen immediately, while the tin is starting its
  // way out. Without a tin or pose the layer itself runs the callback.
  auto ready = CallFunc::create(whileOnStage(this, [this] {
    SoundPlayer::getInstance()->playEffect(kChooseVoice);
    setTapAreasEnabled(true);
    finger_ = studioLayer_->getNodeByName("finger2");
    if (!finger_) return;
    finger_->setVisible(true);
    finger_->runAction(rocking());
  }));
  if (tin && pose) {
    tin->runAction(Sequence::create(pose, ready));
  } else {
    runAction(ready);
  }

  // -1 stands for no loop running; setting it back afterwards keeps the same id from being stopped
  // twice.
  if (loopSoundId_ != -1) SoundPlayer::getInstance()->stopEffectLoop(loopSoundId_);
  loopSoundId_ = -1;
  SoundPlayer::getInstance()->playEffect(kOpenDoorSound);
  if (Node* door = studioLayer_->getNodeByName("oven_close")) {
    door->stopAllActions();
    door->setVisible(false);
  }
  if (Node* open = studioLayer_->getNodeByName("oven_open")) open->setVisible(true);
}

// --- choosing ---------------------------------------------------------------------------------------

void BakeLayer::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  // The widget name carries the cup number, so "touch2" chooses cup 2; other names are ignored.
  for (int i = 0; i < kCupCount; ++i) {
    if (name == formatString("touch%d", i)) {
      choose(i);
      return;
    }
  }
}

void BakeLayer::choose(int cup) {
  // A tap area may exist for a cup that fillCups did not fill; such a tap changes nothing and
  // leaves the other cups open for choice.
  if (cup >= static_cast<int>(cups_.size())) return;
  setTapAreasEnabled(false);
  stopPrompt();
  const int liner = FoodData::getCupIndexs().at(cup);
  // What is saved is the liner's number, not the cup's: if cup 2 holds liner 5, 5 is stored.
  FoodData::saveDecorationCupindex(liner);
  log("BakeLayer: the cupcake in cup %d (liner %d) is chosen", cup, liner);
  Node* cupNode = cups_[cup];
  cupNode->setVisible(false);
  // No second choice and no buttons until the next screen is on its way (the lock goes with the screen).
  lockInput("cupcake chosen");

  chosen_ = Sprite::create(FoodData::getDecorationCupPath().front());
  // Input is already locked here, so without a picture the screen has to move on by itself or the
  // player would be stuck.
  if (!chosen_) {
    SceneFlow::replaceSlide(kNextScreen);
    return;
  }
  // The cup sits deep inside the tin while the new sprite is a child of this layer, so the cup's
  // centre goes through world space. The sprite then starts exactly where the hidden cup was.
  chosen_->setPosition(convertToNodeSpace(cupNode->convertToWorldSpace(CocosHelper::centreOf(cupNode))));
  chosen_->setScale(cupNode->getContentSize().width / chosen_->getContentSize().height);
  addChild(chosen_, kChosenZOrder);
  if (Sprite* top = Sprite::create(FoodData::getDecorationCupcake())) {
    top->setPosition(chosen_->getContentSize().width / 2, kTopHeight);
    // As a child of the chosen cup, the cake top moves and grows with it.
    chosen_->addChild(top);
  }

  Director* director = Director::getInstance();
  Vec2 centre = convertToNodeSpace(director->getVisibleOrigin() + Vec2(director->getVisibleSize().width / 2,
                                                                       director->getVisibleSize().height / 2));
  // Two actions run side by side: this one lifts the cupcake to the centre at full size, and the
  // next waits kLiftSeconds so that the cheering starts on arrival. The next screen follows
  // kCheerSeconds after that.
  chosen_->runAction(Spawn::create(MoveTo::create(kLiftSeconds, centre), ScaleTo::create(kLiftSeconds, 1.0f)));
  chosen_->runAction(Sequence::create(
      DelayTime::create(kLiftSeconds), CallFunc::create(whileOnStage(this, [this] {
        if (customers_) customers_->happyAnimal();
        if (particleLayer* cheer = particleLayer::create()) addChild(cheer, kCheerZOrder);
      })),
      DelayTime::create(kCheerSeconds), CallFunc::create(whileOnStage(this, [] { SceneFlow::replaceSlide(kNextScreen); }))));
}
