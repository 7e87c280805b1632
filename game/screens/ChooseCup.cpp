/*
 * Runs the step as a chain of callbacks. init() measures the scene while it is at rest, the
 * entrance opens the liner strip, and freeClick() counts lined cups until the last one calls
 * bringBowl(). The bowl's arrival calls preparePour(), which queues the whole pour as one sequence
 * on the bowl and pauses it at once. From then on roteEnd() and roteBack() only resume and pause
 * that sequence, whose last step is finishPour(). The cup lists share one index, so cup k means
 * the same cup in the nodes, the drop areas and the saved liners.
 */
#include "game/screens/ChooseCup.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/FrameStatus.h"
#include "game/framework/components/TouchAccleRoteComponent.h"
#include "game/framework/components/TouchNodeComponent.h"
#include "game/framework/kds/CupAdapter.h"
#include "game/framework/kds/MoveSprite.h"
#include "game/framework/kds/MyScollView.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
constexpr int kMoreGameZOrder = 15;
constexpr int kSparklesZOrder = 30;
constexpr int kLayerZOrder = 1;  // batter over the liner of the same cup
constexpr float kStripSpace = 15;
constexpr float kStripMargin = 20;
constexpr float kLinerRegrowDelay = 0.19f;
constexpr float kLinerRegrowSeconds = 0.2f;
constexpr float kStreamFrameSeconds = 0.15f;
constexpr float kLayerRise = 15;
const Vec2 kLayerPlace{87.5f, 72.17f};
const Vec2 kBatterSlide{0.08f, 92.03f};
constexpr float kHintTurn = -30;
constexpr float kHintTurnSeconds = 0.5f;
// Counted from the moment the bowl is tilted back; tilting again within this time cancels the
// hint.
constexpr float kHintRestartSeconds = 2.0f;
constexpr float kBowlLeaveSeconds = 0.6f;
// Shorter than the leaving time, so the bowl is upright (0.4 s) before it has gone (0.6 s).
constexpr float kBowlStraightenSeconds = 0.4f;
constexpr float kMouldForwardScale = 1.2f;
constexpr float kMouldForwardSeconds = 0.7f;
const Vec2 kMouldForwardPlace{320, 480};
constexpr int kHintTag = 4401;

// The hint that asks for a tilt: two turns of the phone, then a rest.
Action* inclineHint() {
  // The instant turn to 0 makes the second swing start upright; without it the picture would
  // already stand at -30 and not move. One round lasts 0.5 + 0.2 + 0.5 + 2.5 = 3.7 s, the last 2.5
  // s of it hidden.
  auto turn = [] { return Sequence::create(RotateTo::create(0, 0), RotateTo::create(kHintTurnSeconds, kHintTurn)); };
  Action* hint = RepeatForever::create(Sequence::create(Show::create(), turn(), DelayTime::create(0.2f), turn(),
                                                        Hide::create(), DelayTime::create(2.5f)));
  hint->setTag(kHintTag);
  return hint;
}

}  // namespace

ChooseCup* ChooseCup::create() { return createAutoreleased<ChooseCup>(); }

// --- creation ---------------------------------------------------------------------------------------

bool ChooseCup::init() {
  if (!BaseDecorationLayer::init()) return false;
  categories_ = {kCategory};
  filledCups_ = 0;
  if (!loadStudioLayer(kScene)) return false;

  // The three lists grow together, so a cup missing from the scene leaves no gap: the cups after
  // it move down one index, and getCupCount() gives the cups found, not kCupCount.
  for (int i = 0; i < kCupCount; ++i) {
    Node* cup = studioLayer_->getNodeByName(formatString("cup%d", i));
    if (!cup) continue;  // the step completes with the cups there are
    // The cup's own picture only gives its shape; what goes into it stays visible.
    cup->setCascadeOpacityEnabled(false);
    cup->setOpacity(0);
    // The box is in the parent's space, so its origin is converted to world space and then raised:
    // a cup spanning y 100 to 200 in the world accepts liner centres from 130 to 230. It is
    // measured once, here, and does not follow a later move of the tin.
    Rect area = cup->getBoundingBox();
    area.origin = cup->getParent()->convertToWorldSpace(area.origin);
    area.origin.y += kDropRaise;
    cups_.push_back(cup);
    dropAreas_.push_back(area);
    // A placeholder until freeClick() writes the liner's index. It does not mark the cup as free;
    // the drop area does that.
    cupLiners_.push_back(0);
  }

  if (Node* iconBg = studioLayer_->getNodeByName("icon_bg")) {
    float width = Director::getInstance()->getVisibleSize().width;
    KDS::MyScollView* strip = KDS::MyScollView::create(width, kStripHeight);
    strip->setSpace(kStripSpace);
    strip->setMarginLeft(kStripMargin);
    // With clipping on, a liner dragged out of the strip's box would be cut off at its edge.
    strip->setClippingEnabled(false);
    strip->setDirection(ui::ScrollView::Direction::horizontal);
    strip->setPosition(CocosHelper::centreOf(iconBg));
    iconBg->addChild(strip);
    setItemStrip(strip);
  } else {
    log("ChooseCup: %s has no \"icon_bg\" for the liner strip", kScene);
  }

  for (const char* name : {"mould", "bowl", "fall"}) {
    if (Node* node = studioLayer_->getNodeByName(name)) node->setVisible(false);
  }
  if (Node* category = studioLayer_->getNodeByName(kCategory)) category->setScale(0);
  // This widget takes touches only from a roteEnd() until the next roteBack(), so it starts
  // switched off.
  if (auto* events = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName("eventLayer"))) {
    events->setTouchEnabled(false);
  }
  bowl_ = studioLayer_->getNodeByName("bowl");
  // The bowl's places over the cups are read now: the timeline then leaves the bowl alone, so the
  // strip's own animations cannot pull it back while it moves.
  if (bowl_ && studioLayer_->getAction()) {
    RefPtr<FrameStatus> places(FrameStatus::create("bowl"));
    places->setSearchAction(studioLayer_->getAction());
    // Going through the frame names "0" to "5" in order is what makes place k belong to cup k.
    // Only position keys are taken; a name without one adds no place.
    for (int i = 0; i < kCupCount; ++i) {
      for (const studio::NodeKeyFrame& key : places->searchFrame(std::to_string(i))) {
        if (key.property == studio::TrackProperty::position) bowlPlaces_.push_back(key.frame.xy);
      }
    }
    places->remove();
  }
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  return true;
}

// --- entrance ---------------------------------------------------------------------------------------

void ChooseCup::onEnterTransitionDidFinish() {
  BaseDecorationLayer::onEnterTransitionDidFinish();
  SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
  // customers_ doubles as the mark that the entrance has run, so a second call does not add the
  // customers or start the liner step again.
  if (customers_) return;
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OpotionLayer"));
  enterLinerStep(kStartDelay, kLinerVoice);
}

// --- the liner strip --------------------------------------------------------------------------------

std::vector<std::string> ChooseCup::getIconPath(const std::string& category) { return FoodData::getIconPath(category); }

KDS::MyBaseAdapter* ChooseCup::createAdapter(const std::string& category) {
  CupAdapter* adapter = CupAdapter::create(getIconPath(category));
  if (!adapter) return nullptr;
  adapter->setCurrentcategory(category);
  if (Node* mould = studioLayer_->getNodeByName("mould")) {
    Rect limit = mould->getBoundingBox();
    limit.origin = mould->getParent()->convertToWorldSpace(limit.origin);
    adapter->setLimit(limit);
  }
  return adapter;
}

// The sound and the end of the prompt come first, so they happen on a miss too. Cups are tried in
// index order, and where two raised boxes overlap the lower index wins.
void ChooseCup::freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView*) {
  SoundPlayer::getInstance()->playEffect(kDropSound);
  stopPrompt();
  auto* liner = dynamic_cast<KDS::MoveSprite*>(item);
  if (!liner) return;
  Vec2 centre = liner->convertToWorldSpace(CocosHelper::centreOf(liner));
  int cup = -1;
  for (size_t k = 0; k < dropAreas_.size(); ++k) {
    if (dropAreas_[k].containsPoint(centre)) {
      cup = static_cast<int>(k);
      break;
    }
  }
  if (cup < 0) {
    liner->moveBack();
    return;
  }

  cupLiners_[cup] = static_cast<int>(index);
  Node* cupNode = cups_[cup];
  // Without its mask (logged) the liner shows untrimmed rather than not at all.
  Node* clip = CocosHelper::addCentredClip(cupNode, Sprite::create(kLinerMask), 0);
  // The cup gets a new sprite with the same texture, because the dragged liner stays an item of
  // the strip and can be used again for another cup.
  Sprite* inCup = Sprite::createWithTexture(liner->getTexture());
  inCup->setPosition(CocosHelper::centreOf(cupNode));
  (clip ? clip : cupNode)->addChild(inCup);
  addParicle(centre);
  // An empty rect no longer matches a liner held over this cup, so a cup is filled, and counted
  // below, only once.
  dropAreas_[cup] = Rect();
  // Shrunk to nothing before it goes back, so the liner is not seen gliding home; it then grows
  // again in its place in the strip.
  liner->setScale(0);
  liner->moveBack();
  liner->runAction(Sequence::create(DelayTime::create(kLinerRegrowDelay), ScaleTo::create(kLinerRegrowSeconds, 1.0f)));

  // The count is compared with the cups found, so a scene with five cups moves on after the fifth
  // liner.
  if (++filledCups_ == getCupCount()) {
    hideCatagore();
    bringBowl();
  }
}

void ChooseCup::addParicle(const Vec2& worldPoint) { addSparkles(worldPoint); }

// --- the bowl comes in ------------------------------------------------------------------------------

void ChooseCup::bringBowl() {
  if (!bowl_) return;
  // The scene stores the bowl in its pouring pose. The angle must be read before the rotation is
  // cleared, since it becomes both the tilt's end angle and the pose held while pouring.
  pourAngle_ = bowl_->getRotation();
  bowl_->setRotation(0);
  fillBowlWithBatter();
  ActionHelper::showBezier(bowl_, bowl_->getPosition(), ActionHelper::kShowFromRight, [this] { preparePour(); },
                           kEnterSeconds);
  bowl_->setVisible(true);
}

// Turns the picture of the bowl's inside into a mask and puts a sliding batter surface behind it.
// The old node gives up the name "bowlInner" before the batter takes it, so a search by that name
// finds the batter. FoodData::getMixPath() must not be empty, because its last entry is read
// unchecked.
void ChooseCup::fillBowlWithBatter() {
  auto* inner = dynamic_cast<Sprite*>(bowl_->seekByName("bowlInner"));
  if (!inner) return;
  inner->setName("clipingParent");
  inner->setCascadeOpacityEnabled(false);
  inner->setOpacity(0);
  ClippingNode* clip = CocosHelper::addCentredClip(inner, Sprite::createWithTexture(inner->getTexture()), 0);
  if (!clip) return;  // the bowl's inside has no picture (logged)
  // With the clip on the inner node's origin, the batter's start and kBatterSlide can both be
  // given in the inner node's own coordinates.
  clip->setPosition(0, 0);
  const std::vector<std::string> mix = FoodData::getMixPath();
  Sprite* batter = Sprite::create(mix.back());
  if (!batter) return;  // the texture cache has logged the missing picture
  batter->setName("bowlInner");
  batter->setPosition(CocosHelper::centreOf(inner));
  clip->addChild(batter);
  // Started and paused at once, so the surface slides only while setPouring(true) holds. Its
  // length, 6 * 4 * 0.4 + 5 * 0.3 = 11.1 s, equals that of the six-cup sequence built in
  // preparePour().
  batter->runAction(MoveTo::create(kPourSeconds, kBatterSlide));
  batter->pause();
  batter_ = batter;
}

// --- the pour ---------------------------------------------------------------------------------------

void ChooseCup::startInclineHint() {
  Node* incline = studioLayer_->getNodeByName("incline");
  if (!incline) return;
  // Both preparePour() and the delayed restart in roteBack() come here; stopping by tag keeps two
  // hints from turning the same picture.
  incline->stopActionByTag(kHintTag);
  incline->runAction(inclineHint());
  incline->setVisible(true);
}

void ChooseCup::preparePour() {
  startInclineHint();
  SoundPlayer::getInstance()->playEffect(kPourVoice);

  tilt_ = TouchAccleRoteComponent::create();
  tilt_->setEndRote(pourAngle_);
  tilt_->setBackThreshold(kBackThreshold);
  tilt_->setMagnification(kMagnification);
  tilt_->addListners(ComponentEvents::ACCLE_ROTE_END,
                     [this](LQComponent* sender, OperateListner* listener) { roteEnd(sender, listener); });
  tilt_->addListners(ComponentEvents::ACCLE_ROTE_BACK,
                     [this](LQComponent* sender, OperateListner* listener) { roteBack(sender, listener); });
  bowl_->addComponent(tilt_);
  tilt_->getTapComponent()->setSwallowTouches(true);

  // The stream flickers from now on, even while hidden, because pausing the bowl does not pause
  // its children; roteEnd() and roteBack() just show and hide it. Both pictures are needed,
  // otherwise the node keeps the look it has.
  if (Node* fall = bowl_->seekByName("fall")) {
    std::vector<SpriteFrame*> frames;
    const std::vector<std::string> stream = FoodData::getFallPath();
    for (int i = 0; i < 2; ++i) {
      if (Sprite* picture = Sprite::create(stream[i])) frames.push_back(picture->getSpriteFrame());
    }
    if (frames.size() == 2) {
      fall->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, kStreamFrameSeconds))));
    }
  }

  std::vector<FiniteTimeAction*> steps;
  // A cup takes 2 * (0.4 + 0.4) = 1.6 s and a move 0.3 s, so the layers of the first cup start at
  // 0.4 and 1.2 s and the second cup's first layer at 2.3 s. No move leads to the first place: the
  // bowl pours there from where it came in. With no places at all the sequence holds just
  // finishPour().
  for (size_t k = 0; k < bowlPlaces_.size(); ++k) {
    for (int layer = 0; layer < 2; ++layer) {
      const int cup = static_cast<int>(k);
      steps.push_back(DelayTime::create(kLayerWait));
      steps.push_back(CallFunc::create(whileOnStage(this, [this, cup, layer] { fillCup(cup, layer); })));
      steps.push_back(DelayTime::create(kLayerWait));
    }
    if (k + 1 < bowlPlaces_.size()) steps.push_back(MoveTo::create(kMoveSeconds, bowlPlaces_[k + 1]));
  }
  steps.push_back(CallFunc::create(whileOnStage(this, [this] { finishPour(); })));
  bowl_->runAction(Sequence::create(steps));
  // The sequence has to be stopped right after it is started, or the bowl would pour before it is
  // tilted.
  setPouring(false);
}

// Adds one layer of batter to a cup; a bowl place without a cup is passed over. Of the pictures
// from getFallPath(), 0 and 1 are the stream and 2 and 3 the layers, so the list needs at least
// four entries.
void ChooseCup::fillCup(int cup, int layer) {
  if (cup >= static_cast<int>(cups_.size())) return;
  const std::vector<std::string> pictures = FoodData::getFallPath();
  Sprite* batter = Sprite::create(pictures[layer + 2]);
  if (!batter) return;
  Node* clip = CocosHelper::addCentredClip(cups_[cup], Sprite::create(kBatterMask), kLayerZOrder + layer);
  batter->setPosition(kLayerPlace);
  batter->setOpacity(0);
  if (clip) {
    clip->addChild(batter);
  } else {
    cups_[cup]->addChild(batter, kLayerZOrder + layer);  // the mask is missing (logged): untrimmed
  }
  // Both run together for 0.4 s, lifting the layer from y 72.17 to 87.17, and end with the wait
  // that follows in the sequence. They run on the layer itself, so one already begun finishes even
  // if the bowl is tilted back.
  batter->runAction(FadeIn::create(kLayerWait));
  batter->runAction(MoveBy::create(kLayerWait, {0, kLayerRise}));
}

// Pausing keeps the progress of the running actions, so the pour goes on from the same instant.
// The batter is listed separately because a node's pause does not reach its children; leaving it
// out would let the bowl's level run ahead of the cups.
void ChooseCup::setPouring(bool pouring) {
  for (Node* node : {bowl_, batter_}) {
    if (!node) continue;
    if (pouring) {
      node->resume();
    } else {
      node->pause();
    }
  }
}

void ChooseCup::roteEnd(LQComponent*, OperateListner*) {
  if (auto* events = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName("eventLayer"))) {
    events->setTouchEnabled(true);
  }
  if (Node* incline = studioLayer_->getNodeByName("incline")) {
    // All actions, not just the tagged hint: a restart still waiting from roteBack() has no tag
    // and would bring the hint up in the middle of the pour.
    incline->stopAllActions();
    incline->setVisible(false);
  }
  bowl_->setRotation(pourAngle_);
  if (Node* fall = bowl_->seekByName("fall")) fall->setVisible(true);
  setPouring(true);
}

void ChooseCup::roteBack(LQComponent*, OperateListner*) {
  if (auto* events = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName("eventLayer"))) {
    events->setTouchEnabled(false);
  }
  if (Node* fall = bowl_->seekByName("fall")) fall->setVisible(false);
  if (Node* incline = studioLayer_->getNodeByName("incline")) {
    incline->stopAllActions();
    // The hint may have been stopped halfway through a turn, so the picture is set upright before
    // it is shown again.
    incline->setRotation(0);
    // The hint comes back only if the player leaves the bowl upright for a while.
    incline->runAction(Sequence::create(DelayTime::create(kHintRestartSeconds),
                                        CallFunc::create(whileOnStage(this, [this] { startInclineHint(); }))));
  }
  setPouring(false);
}

// --- the finish -------------------------------------------------------------------------------------

void ChooseCup::finishPour() {
  // Switched off before bowl_ is cleared below, because roteEnd() and roteBack() use bowl_ without
  // a check.
  if (tilt_) tilt_->setEnabled(false);
  if (Node* fall = bowl_->seekByName("fall")) {
    fall->stopAllActions();
    fall->setVisible(false);
  }
  bowl_->runAction(RotateTo::create(kBowlStraightenSeconds, 0));
  ActionHelper::hide(bowl_, ActionHelper::kShowFromRight, nullptr, true, kBowlLeaveSeconds);
  bowl_ = nullptr;  // removed when it has left
  batter_ = nullptr;
  if (Node* shade = studioLayer_->getNodeByName("shade")) shade->setVisible(false);
  Node* mould = studioLayer_->getNodeByName("mould");
  if (!mould) return;
  // The move and the growth run side by side for 0.7 s. The cheer starts when they end, and the
  // next screen is called 2.5 s later, 3.2 s after the pour.
  mould->runAction(MoveTo::create(kMouldForwardSeconds, kMouldForwardPlace));
  mould->runAction(Sequence::create(
      ScaleTo::create(kMouldForwardSeconds, kMouldForwardScale), CallFunc::create(whileOnStage(this, [this] {
        if (particleLayer* cheer = particleLayer::create()) addChild(cheer, kSparklesZOrder);
        if (customers_) customers_->happyAnimal();
      })),
      DelayTime::create(kCheerSeconds), CallFunc::create(whileOnStage(this, [this] {
        // Saved before the screen is replaced, in cup order, so that the next screen finds this
        // round's choice.
        FoodData::saveCupIndexs(cupLiners_);
        std::string liners;
        for (int liner : cupLiners_) liners += (liners.empty() ? "" : ",") + std::to_string(liner);
        log("ChooseCup: the liners %s go to the oven", liners.c_str());
        SceneFlow::replaceSlide(kNextScreen);
      }))));
}

// --- buttons ----------------------------------------------------------------------------------------

void ChooseCup::reset() {
  // Nothing is cleared by hand: the whole screen is replaced. Liners placed so far are dropped, as
  // they are saved only at the end of finishPour().
  SoundPlayer::getInstance()->playEffect(kResetSound);
  SceneFlow::replaceNow("ChooseCup");
}
