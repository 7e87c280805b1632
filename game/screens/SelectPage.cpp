/*
 * Runs the cupcake choice as a chain in which each stage opens the next. init loads the layout,
 * hides the chef and locks the cards; the end of the enter transition dresses the chef and starts
 * the walk; the end of the greeting unlocks the cards. A tap then reaches touchEnd, which after a
 * delay stores the cake type and has leaveFor replace the scene. The chef's resting place, read
 * from the layout in init, is shared state: the entrance needs it as the target of the walk.
 */
#include "game/screens/SelectPage.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakNode.h"
#include "engine/studio/Armature.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/AdLoadingLayerBase.h"
#include "game/framework/LQ_adLoadingLayer.h"
#include "game/framework/StudioLayer.h"
#include "game/platform/Analytics.h"
#include "game/platform/SSCMoreGameButton.h"

using namespace whisk;

namespace {
constexpr float kChefOffstage = 200;  // further right than just outside the screen
constexpr int kOneMinusSourceAlpha = 771;
// Movement names in the chef's armature. The greeting's name is also compared with the one in the
// movement event, so both uses must stay the same string.
const char* const kWalk = "3";
const char* const kGreeting = "11";
const char* const kWave = "10";

// Gives every display of the armature the frame of the same part in `folder` ("head1.png" becomes
// "<folder>/head1.png"), so one skeleton file can wear any child's pictures.
void reskin(studio::Armature* armature, const std::string& folder) {
  SpriteFrameCache& frames = SpriteFrameCache::getInstance();
  for (studio::Bone* bone : armature->getBones()) {
    const std::vector<studio::Skin*>& skins = bone->getDisplays();
    for (size_t i = 0; i < skins.size(); ++i) {
      const std::string& name = skins[i]->getDisplayName();
      // The part's name is cut at its first dot, so "head1.png" gives "head1" and then folder +
      // "/head1.png". A name without a dot is used whole, because find returns npos.
      SpriteFrame* frame = frames.getSpriteFrameByName(folder + "/" + name.substr(0, name.find('.')) + ".png");
      if (frame) {
        // Passing index i puts the new picture in the slot of the old one, so a bone with several
        // displays keeps their order.
        bone->addDisplay(frame, static_cast<int>(i));
      } else {
        log("SelectPage: no frame for the chef's part '%s' in %s", name.c_str(), folder.c_str());
      }
    }
  }
}
}  // namespace

SelectPage* SelectPage::create() { return createAutoreleased<SelectPage>(); }

// --- creation ---------------------------------------------------------------------------------------

bool SelectPage::init() {
  if (!BaseStepLayer::init()) return false;
  if (!loadStudioLayer(kScene)) return false;
  if (Node* girl = studioLayer_->getNodeByName("girl")) {
    // The layout position has to be read before walkChefIn moves the node off the screen.
    chefPlace_ = girl->getPosition();
    chefPlaceKnown_ = true;
    girl->setVisible(false);
  }
  setCardsTouchable(false);

  // The small more-games button sits just under the home button.
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  return true;
}

// Locks or unlocks both cards together. A card that is absent from the layout or is not a widget
// is skipped.
void SelectPage::setCardsTouchable(bool touchable) {
  for (const char* name : {"Layer1", "Layer2"}) {
    if (auto* card = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName(name))) card->setTouchEnabled(touchable);
  }
}

// --- the chef's entrance ----------------------------------------------------------------------------

void SelectPage::onEnterTransitionDidFinish() {
  BaseStepLayer::onEnterTransitionDidFinish();
  SpriteFrameCache& frames = SpriteFrameCache::getInstance();
  frames.removeUnusedSpriteFrames();
  // The sheet must be loaded before reskin looks up its frames, and after the purge, which could
  // otherwise drop frames that nothing uses yet.
  frames.addSpriteFramesWithFile(kChefSheet);
  auto* chef = dynamic_cast<studio::Armature*>(studioLayer_->getNodeByName("girl"));
  if (!chef || !chefPlaceKnown_) {
    // Without a chef to wait for, the choice is open at once.
    log("SelectPage: %s has no chef armature \"girl\"", kScene);
    setCardsTouchable(true);
    return;
  }
  reskin(chef, kChefFrames);
  walkChefIn(chef);
}

void SelectPage::walkChefIn(studio::Armature* chef) {
  ActionHelper::setStartPostion(chef, chefPlace_, ActionHelper::kShowFromRight);
  // Added to the start position just set, so the chef covers 200 units more in the same walking
  // time.
  chef->setPositionX(chef->getPositionX() + kChefOffstage);
  chef->setVisible(true);
  chef->getAnimation()->play(kWalk, -1, 1);
  SoundPlayer::getInstance()->playEffect(kVoice);
  chef->stopAllActions();
  // The move and the greeting are in one sequence, so the walk animation, which loops, is replaced
  // only once the chef has arrived.
  chef->runAction(Sequence::create(MoveTo::create(kWalkSeconds, chefPlace_), CallFunc::create(whileOnStage(this, [this, chef] {
                                     studio::ArmatureAnimation* animation = chef->getAnimation();
                                     animation->setMovementEventCallFunc(
                                         [this](studio::Armature* armature,
                                                studio::ArmatureAnimation::MovementEventType type,
                                                const std::string& movement) {
                                           // Events of other kinds or of other movements are
                                           // ignored; the cards wait for the greeting itself to
                                           // complete.
                                           if (type != studio::ArmatureAnimation::MovementEventType::complete ||
                                               movement != kGreeting) {
                                             return;
                                           }
                                           armature->getAnimation()->setMovementEventCallFunc(nullptr);
                                           armature->getAnimation()->play(kWave, -1, 1);
                                           setCardsTouchable(true);
                                         });
                                     // Played without looping, unlike the walk and the wave, so
                                     // that it comes to an end and reports complete.
                                     animation->play(kGreeting, -1, 0);
                                   }))));
}

// --- the choice -------------------------------------------------------------------------------------

void SelectPage::touchEnd(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (name != "Layer1" && name != "Layer2") return;
  // Set at once rather than in leaveFor, because the scene is not replaced until the delay below
  // has passed.
  studioLayer_->setIsChange(true);

  if (ParticleSystem* burst = ParticleSystem::create(kChoiceParticle)) {
    BlendFactor factor = *blendFactorFromGL(kOneMinusSourceAlpha);
    // Source and destination are both weighted by one minus the particle's alpha: at alpha 0.25
    // the result is 0.75 of the two colours' sum.
    burst->setBlendFunc({factor, factor});
    burst->setAutoRemoveOnFinish(true);
    Size size = widget->getContentSize();
    // The burst is a child of this layer, not of the card, so the card's centre goes through world
    // space into the layer's space. For a 300 by 400 card the starting point is (150, 200).
    burst->setPosition(convertToNodeSpace(widget->convertToWorldSpace({size.width / 2, size.height / 2})));
    addChild(burst, kParticleZOrder);
  }
  SoundPlayer::getInstance()->playEffect(kChoiceSound);

  bool normal = name == "Layer1";
  ActionHelper::delayFunc(kChoiceDelay, this, [this, normal] {
    // Stored before leaveFor creates the next scene, so the new type is already in place while
    // that screen is built.
    FoodData::setCakeType(normal ? CUPCAKE_NORMAL : CUPCAKE_RAINBOW);
    Analytics::getInstance()->sendScreenEvent(normal ? "food0.0_cupcake_normalcupcake"
                                                     : "food0.0_cupcake_rainbowcupcake");
    leaveFor(normal ? "ChooseLayer" : "AddIngredients");
  });
}

// The next screen, once it has slid in, puts the full-screen-ad loading layer over itself.
void SelectPage::leaveFor(const std::string& screen) {
  Scene* scene = SceneFlow::createScene(screen);
  if (!scene) return;
  Scene* raw = scene;
  // The scene holds this callback itself, so a plain pointer is enough; an owning reference here
  // would make the scene keep itself alive.
  scene->setOnEnterTransitionDidFinishCallback([raw] {
    Scene* arrivedScene = raw;  // clearing the call-back destroys this closure and its copy of raw
    arrivedScene->setOnEnterTransitionDidFinishCallback(nullptr);
    // The scene's first child is taken as the screen to cover; a scene without children gives
    // null.
    Node* arrived = arrivedScene->getChildren().empty() ? nullptr : arrivedScene->getChildren().front();
    AdLoadingLayerBase::showLoading<LQ_adLoadingLayer>(true, arrived, AdLoadingLayerBase::kZOrder);
  });
  Director::getInstance()->replaceScene(TransitionSlideInR::create(SceneFlow::kSlideSeconds, scene));
}
