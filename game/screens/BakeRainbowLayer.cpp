#include "game/screens/BakeRainbowLayer.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/FrameStatus.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/MixTextureNode.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
constexpr int kMoreGameZOrder = 15;
constexpr int kBakedZOrder = 5;   // over the raw batter
constexpr int kFrontZOrder = 6;   // the liner's clear front over the cake
constexpr int kChosenZOrder = 45;  // over the tin and the oven door
constexpr int kCheerZOrder = 50;
constexpr float kOvenDelay = 0.8f;
constexpr float kOvenSeconds = 0.75f;
constexpr float kTinDelay = 1.2f;
constexpr float kTinSeconds = 0.65f;
constexpr float kFingerSeconds = 1.3f;
constexpr float kIntoOvenSeconds = 0.5f;
constexpr float kLightSeconds = 0.15f;
constexpr float kOutOfOvenSeconds = 0.6f;
constexpr float kLinerHeight = 0.61f;
constexpr float kBatterHeight = 0.6f;
constexpr float kRockAngle = 30;
constexpr float kRockSeconds = 0.5f;
constexpr float kRockRest = 0.15f;
const char* const kTinBand = "PNG/rainbow cupcake/3/%s2.png";
const char* const kChosenBand = "PNG/rainbow cupcake/4/%s0.png";

// The hint hand rocks over the tin: a swing right, a rest, a swing through to the left, a rest, back.
Action* rocking() {
  return RepeatForever::create(Sequence::create(
      RotateBy::create(kRockSeconds, kRockAngle), DelayTime::create(kRockRest),
      RotateBy::create(2 * kRockSeconds, -2 * kRockAngle), DelayTime::create(kRockRest),
      RotateBy::create(kRockSeconds, kRockAngle)));
}

// No second choice and no buttons from the tap until the next screen (the lock goes with the screen).
const char* const kChosenLock = "BakeRainbowLayer: a cupcake is chosen";
}  // namespace

BakeRainbowLayer* BakeRainbowLayer::create() { return createAutoreleased<BakeRainbowLayer>(); }

// --- the striped cupcake ----------------------------------------------------------------------------

MixTextureNode* BakeRainbowLayer::makeStriped(const Size& size, const std::vector<RainbowCupcake>& bands,
                                              const char* format) {
  MixTextureNode* striped = MixTextureNode::create(size);
  if (!striped) return nullptr;
  for (const RainbowCupcake& band : bands) {
    RefPtr<Sprite> picture(Sprite::create(formatString(format, band.name.c_str())));
    striped->useTarget(picture.get(), band.level * size.height);  // a missing picture (logged) leaves a gap
  }
  return striped;
}

std::string BakeRainbowLayer::savedPath() { return FileUtils::getInstance().getWritablePath() + "rainbow_cupcake.png"; }

bool BakeRainbowLayer::saveCupcake(MixTextureNode* striped) {
  if (!striped || !striped->getCanvas()) return false;
  FileUtils& files = FileUtils::getInstance();
  const std::string fullPath = savedPath();
  // The next screen must load the new picture, never a cached or half-replaced old one.
  TextureCache::getInstance().removeTextureForKey(fullPath);
  if (files.isFileExist(fullPath)) files.removeFile(fullPath);
  if (!striped->getCanvas()->saveToFile(fullPath)) {
    log("BakeRainbowLayer: the cupcake could not be saved as %s", fullPath.c_str());
    return false;
  }
  return true;
}

// --- creation ---------------------------------------------------------------------------------------

bool BakeRainbowLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  for (const char* name : {"oven", "mould"}) {
    if (Node* node = studioLayer_->getNodeByName(name)) node->setVisible(false);
  }
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  setTapAreasEnabled(false);
  // The poses are read now and the timeline then leaves the tin alone, so only the screen moves it.
  if (studioLayer_->getAction()) {
    poses_ = FrameStatus::create("mould");
    poses_->setSearchAction(studioLayer_->getAction());
    for (const char* pose : {"inOven", "bakeEnd"}) {
      if (poses_->searchFrame(pose).empty()) log("BakeRainbowLayer: %s has no \"%s\" pose for the tin", kScene, pose);
    }
    poses_->remove();
    poses_->setSearchAction(nullptr);
  }
  return true;
}

void BakeRainbowLayer::setTapAreasEnabled(bool enabled) {
  for (int i = 0; i < kTapAreas; ++i) {
    if (auto* area = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName(formatString("touch%d", i)))) {
      area->setTouchEnabled(enabled);
    }
  }
}

// --- entrance ---------------------------------------------------------------------------------------

void BakeRainbowLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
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

void BakeRainbowLayer::showPan(const std::string& name) {
  Node* tin = studioLayer_->getNodeByName(name);
  if (!tin) {
    log("BakeRainbowLayer: %s has no tin \"%s\"", kScene, name.c_str());
    return;
  }
  SoundPlayer::getInstance()->playEffect(kOvenVoice);
  SoundPlayer::getInstance()->playEffect(kFlyInSound);
  fillCups();
  ActionHelper::showBezier(
      tin, tin->getPosition(), ActionHelper::kShowFromLeft,
      [this, tin] {
        Node* limit = studioLayer_->getNodeByName("limit");
        if (!limit) {
          log("BakeRainbowLayer: %s has no oven area \"limit\"", kScene);
          return;
        }
        drag_ = TouchMoveComponent::create();
        drag_->setBrintTop(false);
        drag_->setMoveType(MoveToTarget);
        drag_->setTarget(LQRect::create(CocosHelper::worldBoundingBox(limit)));
        drag_->addListners(ComponentEvents::ComponentTouchEnd, [this](LQComponent*, OperateListner*) { tinInOven(); });
        tin->addComponent(drag_);
        if (finger_ && finger_->getParent()) {
          Node* space = finger_->getParent();
          ActionHelper::runBezierMoveHideAction(finger_, space->convertToNodeSpace(tin->convertToWorldSpaceAR({0, 0})),
                                                space->convertToNodeSpace(limit->convertToWorldSpaceAR({0, 0})),
                                                kFingerSeconds);
        }
      },
      kTinSeconds);
  tin->setVisible(true);
}

// Each cup shows its rainbow liner and raw batter in the colour of its top band.
void BakeRainbowLayer::fillCups() {
  const std::vector<int>& liners = FoodData::getCupIndexs();
  const std::vector<std::vector<RainbowCupcake>>& bands = FoodData::getRainbowCupcakes();
  for (size_t i = 0; i < kCupCount && i < liners.size(); ++i) {
    Node* cup = studioLayer_->getNodeByName(formatString("cup%d", static_cast<int>(i)));
    if (!cup) continue;
    cups_.push_back(cup);
    cup->setCascadeOpacityEnabled(false);
    cup->setOpacity(0);
    const Size size = cup->getContentSize();
    if (ClippingNode* clip = CocosHelper::addCentredClip(cup, Sprite::create(kLinerMask))) {
      if (Sprite* liner = Sprite::create(formatString("PNG/rainbow cupcake/3/cup%d.png", liners[i]))) {
        liner->setPosition(size.width * 0.5f, size.height * kLinerHeight);
        clip->addChild(liner);
      }
    }
    // The clear front of the liner, over the cake once it has baked.
    if (Sprite* front = Sprite::create(formatString("PNG/rainbow cupcake/2/cup%d_1.png", liners[i]))) {
      front->setPosition(CocosHelper::centreOf(cup));
      cup->addChild(front, kFrontZOrder);
    }
    if (i >= bands.size() || bands[i].empty()) {
      log("BakeRainbowLayer: cup %d has no batter", static_cast<int>(i));
      continue;
    }
    Sprite* batter = Sprite::create("PNG/rainbow cupcake/3/" + bands[i].back().name + "0.png");
    ClippingNode* clip = batter ? CocosHelper::addCentredClip(cup, Sprite::create(kBatterMask)) : nullptr;
    if (!clip) continue;
    batter->setPosition(size.width * 0.5f, size.height * kBatterHeight);
    clip->addChild(batter);
    batters_.push_back(batter);
  }
}

void BakeRainbowLayer::tinInOven() {
  if (drag_) drag_->setEnabled(false);
  stopPrompt();
  Node* tin = drag_ ? drag_->getOwner() : nullptr;
  ActionInterval* pose = poses_ ? poses_->createAction(kIntoOvenSeconds, "inOven") : nullptr;
  if (!tin || !pose) {
    startBaking();
    return;
  }
  tin->runAction(Sequence::create(pose, CallFunc::create([this] { startBaking(); })));
}

// --- baking -----------------------------------------------------------------------------------------

void BakeRainbowLayer::startBaking() {
  if (Node* door = studioLayer_->getNodeByName("oven_close")) door->setVisible(true);
  if (Node* open = studioLayer_->getNodeByName("oven_open")) open->setVisible(false);
  SoundPlayer::getInstance()->playEffect(kCloseDoorSound);
  loopSoundId_ = static_cast<int>(SoundPlayer::getInstance()->playEffectLoop(kOvenLoop));
  stopPrompt();
  if (auto* door = dynamic_cast<Sprite*>(studioLayer_->getNodeByName("oven_close"))) {
    if (Sprite* lit = Sprite::create(kLightOn)) {
      std::vector<SpriteFrame*> frames{door->getSpriteFrame(), lit->getSpriteFrame()};
      door->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, kLightSeconds))));
    }
  }
  if (Node* knob = studioLayer_->getNodeByName("buttonRote")) knob->runAction(RotateTo::create(kBakeSeconds, 0));

  const std::vector<std::vector<RainbowCupcake>>& bands = FoodData::getRainbowCupcakes();
  for (size_t i = 0; i < batters_.size() && i < cups_.size() && i < bands.size(); ++i) {
    Sprite* batter = batters_[i];
    MixTextureNode* cake = makeStriped(batter->getContentSize(), bands[i], kTinBand);
    if (!cake) continue;
    Node* cup = cups_[i];
    cake->setPosition(cup->getContentSize().width * 0.5f, cup->getContentSize().height * kBatterHeight);
    cake->setVisible(false);
    cup->addChild(cake, kBakedZOrder);
    baked_.push_back(cake);
    const bool first = i == 0;
    cake->runAction(Sequence::create(FadeIn::create(kBakeSeconds), CallFunc::create([this, cake, batter, first] {
                                       cake->setVisible(true);
                                       batter->setVisible(false);
                                       if (first) bakeDone();
                                     })));
  }
  if (baked_.empty()) bakeDone();  // nothing to watch: the tin still comes out
}

void BakeRainbowLayer::bakeDone() {
  Node* tin = studioLayer_->getNodeByName("mould");
  ActionInterval* pose = poses_ ? poses_->createAction(kOutOfOvenSeconds, "bakeEnd") : nullptr;
  auto ready = CallFunc::create([this] {
    SoundPlayer::getInstance()->playEffect(kChooseVoice);
    setTapAreasEnabled(true);
    finger_ = studioLayer_->getNodeByName("finger2");
    if (!finger_) return;
    finger_->setVisible(true);
    finger_->runAction(rocking());
  });
  if (tin && pose) {
    tin->runAction(Sequence::create(pose, ready));
  } else {
    runAction(ready);
  }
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

void BakeRainbowLayer::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  for (int i = 0; i < kTapAreas; ++i) {
    if (name == formatString("touch%d", i)) {
      choose(i);
      return;
    }
  }
}

void BakeRainbowLayer::choose(int cup) {
  if (cup >= static_cast<int>(cups_.size()) || chosen_) return;
  setTapAreasEnabled(false);
  const int liner = FoodData::getCupIndexs().at(cup);
  FoodData::saveDecorationCupindex(liner);
  const std::vector<RainbowCupcake> bands = cup < static_cast<int>(FoodData::getRainbowCupcakes().size())
                                                ? FoodData::getRainbowCupcakes()[cup]
                                                : std::vector<RainbowCupcake>{};
  log("BakeRainbowLayer: the cupcake in cup %d (liner %d, %zu bands) is chosen", cup, liner, bands.size());
  Node* cupNode = cups_[cup];
  cupNode->setVisible(false);
  stopPrompt();
  lockInput(kChosenLock);

  const std::vector<std::string> cupPictures = FoodData::getDecorationCupPath();
  chosen_ = Sprite::create(cupPictures.front());
  if (!chosen_) {
    SceneFlow::replaceSlide(kNextScreen);
    return;
  }
  chosen_->setPosition(convertToNodeSpace(cupNode->convertToWorldSpace(CocosHelper::centreOf(cupNode))));
  chosen_->setScale(cupNode->getContentSize().width / chosen_->getContentSize().height);
  addChild(chosen_, kChosenZOrder);
  chosenBands_ = makeStriped(chosen_->getContentSize(), bands, kChosenBand);
  if (chosenBands_) {
    chosenBands_->setPosition(CocosHelper::centreOf(chosen_));
    chosen_->addChild(chosenBands_);
  }
  if (cupPictures.size() > 1) {
    if (Sprite* front = Sprite::create(cupPictures[1])) {
      front->setPosition(CocosHelper::centreOf(chosen_));
      chosen_->addChild(front, 1);
    }
  }

  Director* director = Director::getInstance();
  Vec2 centre = convertToNodeSpace(director->getVisibleOrigin() + Vec2(director->getVisibleSize().width / 2,
                                                                       director->getVisibleSize().height / 2));
  chosen_->runAction(MoveTo::create(kLiftSeconds, centre));
  chosen_->runAction(Sequence::create(
      ScaleTo::create(kLiftSeconds, 1.0f), CallFunc::create([this] {
        if (saveCupcake(chosenBands_)) log("BakeRainbowLayer: the cupcake is saved in the writable folder");
        if (customers_) customers_->happyAnimal();
        if (particleLayer* cheer = particleLayer::create()) addChild(cheer, kCheerZOrder);
      }),
      DelayTime::create(kCheerSeconds), CallFunc::create([] { SceneFlow::replaceSlide(kNextScreen); })));
}
