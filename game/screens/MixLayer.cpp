#include "game/screens/MixLayer.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/effects/Liquid.h"
#include "engine/effects/NodeGrid.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/TimerChangeComponent.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
// What playNodeSound answers when the node carries no sound.
constexpr unsigned kNoSound = 4294967295u;
}  // namespace

MixLayer* MixLayer::create() { return createAutoreleased<MixLayer>(); }

// --- creation ---------------------------------------------------------------------------------------

bool MixLayer::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  if (auto* button = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName("btn"))) {
    button->setTouchEnabled(false);
  } else {
    log("MixLayer: %s has no mixer button \"btn\"", kScene);
  }
  wrapBatter();

  if (FoodData::getCakeType() == CUPCAKE_NORMAL) {
    studioLayer_->changeNode("flavorInbowl", FoodData::getFlavorBottles().back());
  } else if (Node* flavour = studioLayer_->getNodeByName("flavorInbowl")) {
    // The rainbow batter gets its colours later, in the rainbow bowls.
    flavour->setVisible(false);
  }
  batterPictures_ = FoodData::getMixPath();

  // The small more-games button sits just under the home button.
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  return true;
}

// The batter goes into a grid of its own, so the ripple deforms the batter and nothing around it.
void MixLayer::wrapBatter() {
  Node* batter = studioLayer_->getNodeByName("mixLayer");
  if (!batter || !batter->getParent()) {
    log("MixLayer: %s has no batter \"mixLayer\"", kScene);
    return;
  }
  batterGrid_ = CocosHelper::wrapInGrid(batter);
}

// --- the prompt -------------------------------------------------------------------------------------

void MixLayer::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
  if (customers_) return;
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OpotionLayer"));
  ActionHelper::delayFunc(kPromptDelay, this, [this] {
    auto* button = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName("btn"));
    if (!button) return;
    button->setTouchEnabled(true);
    if (!finger_ || !finger_->getParent()) return;
    // Under the switch, pointing up at it: the child sees what to press.
    ActionHelper::pointUpAt(finger_, button);
    finger_->setVisible(true);
    finger_->runAction(ActionHelper::createUpDownPrompt());
  });
}

// --- the mixer button -------------------------------------------------------------------------------

void MixLayer::touchEnd(ui::Widget* widget) {
  if (widget->getName() != "btn") return;
  stopPrompt();
  widget->setTouchEnabled(false);  // the mixer runs once
  studioLayer_->changeNode("btn", kButtonPressed);
  widget->runAction(ActionHelper::getScaleBtnAction());
  unsigned sound = studioLayer_->playNodeSound("btn");
  loopSoundId_ = sound == kNoSound ? -1 : static_cast<int>(sound);
  startMixing();
}

void MixLayer::startMixing() {
  if (batterGrid_) {
    ripple_ = batterGrid_->runAction(RepeatForever::create(
        Liquid::create(kRippleSeconds, Size(kRippleTiles, kRippleTiles), kRippleWaves, kRippleAmplitude)));
  }
  if (Node* mixer = studioLayer_->getNodeByName("mixer")) {
    std::vector<SpriteFrame*> frames;
    for (const char* file : kMixerFrames) {
      if (Texture2D* texture = TextureCache::getInstance().addImage(file)) {
        frames.push_back(SpriteFrame::createWithTexture(texture));
      }
    }
    if (Animation* spin = Animation::createWithSpriteFrames(frames, kMixerFrameSeconds)) {
      mixer->runAction(RepeatForever::create(Animate::create(spin)));
    }
  }

  Node* batter = studioLayer_->getNodeByName("mixLayer");
  auto* batterChange = TimerChangeComponent::create();
  batterChange->setFrameFile(batterPictures_);  // a missing picture is left out, with its log line
  const size_t count = batterChange->getFrameCount();
  // Completion is seen when a later picture has faded in, so the batter needs two at least; without
  // them the mixer still runs its five seconds, so the player is never left at a mixer that never ends.
  if (!batter || count < 2) {
    log("MixLayer: the batter needs at least two pictures, has %zu", count);
    ActionHelper::delayFunc(kMixSeconds, this, [this] { batterDone(); });
    return;
  }
  batter->addComponent(batterChange);
  // Five seconds in all, whatever the number of pictures.
  batterChange->setDelayPerUnit(kMixSeconds / static_cast<float>(count));
  batterChange->addListners(ComponentEvents::FrameChangeeEnd,
                            [this](LQComponent*, OperateListner*) { batterDone(); });
  batterChange->start();
  batter->runAction(ScaleTo::create(kBatterScaleSeconds, kBatterScale));
}

// --- completion -------------------------------------------------------------------------------------

void MixLayer::batterDone() {
  if (Node* mixer = studioLayer_->getNodeByName("mixer")) mixer->stopAllActions();
  if (loopSoundId_ != -1) {
    SoundPlayer::getInstance()->stopEffectLoop(loopSoundId_);
    loopSoundId_ = -1;
  }
  if (batterGrid_ && ripple_) {
    batterGrid_->stopAction(ripple_);
    ripple_ = nullptr;
  }
  for (const char* part : {"blender", "blenderUp"}) {
    if (Node* node = studioLayer_->getNodeByName(part)) {
      ActionHelper::hide(node, ActionHelper::kShowFromLeft, nullptr, true, kLeaveSeconds);
    }
  }
  bowlForward();
}

// The bowl, with its front rim now part of it, comes to the middle of the stage to be admired.
void MixLayer::bowlForward() {
  Node* bowl = studioLayer_->getNodeByName("bowl");
  if (!bowl || !bowl->getParent()) {
    log("MixLayer: %s has no \"bowl\"", kScene);
    return;
  }
  CocosHelper::reAddNode(studioLayer_->getNodeByName("bowlUp"), bowl);
  bowl->getParent()->reorderChild(bowl, 1);
  bowl->runAction(MoveTo::create(kForwardSeconds, {kForwardX, kForwardY}));
  bowl->runAction(Sequence::create(ScaleTo::create(kForwardSeconds, kForwardScale), CallFunc::create(whileOnStage(this, [this] {
                                     if (particleLayer* cheer = particleLayer::create()) addChild(cheer);
                                     if (customers_) customers_->happyAnimal();
                                   })),
                                   DelayTime::create(kCheerSeconds), CallFunc::create(whileOnStage(this, [] {
                                     SceneFlow::replaceSlide(FoodData::getCakeType() == CUPCAKE_NORMAL
                                                                 ? "ChooseCup"
                                                                 : "ChooseRainbowFlavors");
                                   }))));
}
