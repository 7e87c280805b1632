/*
 * Runs a loop in which bottles of colour are poured into vanilla batter and stirred in, one colour
 * per bowl. After the opening pour the strip appears; letting go of a bottle calls freeClick, then
 * pour and offerSpoon, dragging the spoon leads through spoonMoved to startStirring, and the end
 * of the mixing frames calls colourDone, which sends the bowl off so that freshBowl can bring a
 * new one with the strip. The steps are chained by action callbacks, and chosen_ gathers the
 * colours in pouring order until btn_next saves them.
 */
#include "game/screens/ChooseRainbowFlavors.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/Liquid.h"
#include "engine/effects/NodeGrid.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene2d/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/ComponentEvents.h"
#include "game/framework/components/FrameStatus.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/TimerChangeComponent.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/framework/kds/CupAdapter.h"
#include "game/framework/kds/MoveSprite.h"
#include "game/framework/kds/MyScollView.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/MixLayer.h"

using namespace whisk;

namespace {
constexpr int kMoreGameZOrder = 15;
// The strip is laid out wide and then shrunk: this factor times kStripScale is 1, so the scaled
// strip is as wide as the shelf.
constexpr float kStripWidthFactor = 2.1056912f;
constexpr float kStripHeight = 259;
constexpr float kStripSpace = 70;
constexpr float kStripMargin = 20;
constexpr float kStripScale = 0.4749035f;
constexpr float kBowlDelay = 0.4f;
constexpr float kTiltSeconds = 0.4f;
constexpr float kVanillaSeconds = 2.0f;
constexpr float kStreamFrameSeconds = 0.15f;
constexpr float kLeaveSeconds = 0.6f;
constexpr float kHintDelay = 0.6f;
constexpr float kBottleSeconds = 0.5f;
constexpr float kColourSeconds = 0.7f;
constexpr float kColourStartScale = 0.2f;
constexpr float kItemRegrowSeconds = 0.2f;
constexpr float kBottleStraightenSeconds = 0.4f;
constexpr float kBowlAsideSeconds = 0.4f;
constexpr float kSpoonInSeconds = 0.6f;
constexpr float kMixPoseSeconds = 0.2f;
constexpr float kStirStretchSeconds = 0.4f;
constexpr float kStirStretch = 1.15f;
constexpr float kFreshBowlDelay = 0.5f;
constexpr float kFreshBowlSeconds = 0.5f;
constexpr float kNextSeconds = 0.75f;
constexpr float kOffRight = 640;
// Touch is off from a bottle's drop until it has poured and left.
const char* const kPourLock = "ChooseRainbowFlavors: a colour pours";
const char* const kVanillaStream[] = {"PNG/5/Vanilla0.png", "PNG/5/Vanilla1.png"};
}  // namespace

ChooseRainbowFlavors* ChooseRainbowFlavors::create() { return createAutoreleased<ChooseRainbowFlavors>(); }

// --- creation ---------------------------------------------------------------------------------------

bool ChooseRainbowFlavors::init() {
  if (!BaseDecorationLayer::init()) return false;
  categories_ = {kCategory};
  firstAdd_ = true;
  if (!loadStudioLayer(kScene)) return false;
  if (Node* bowl = studioLayer_->getNodeByName("bowl")) bowl->setVisible(false);

  Node* shelf = studioLayer_->getNodeByName("icon_bg");
  if (shelf) {
    addStrip(shelf, Size(shelf->getContentSize().width * kStripWidthFactor, kStripHeight), kStripSpace, kStripMargin,
             kStripScale);
  }

  colourInBowl_ = studioLayer_->getNodeByName("flavorInbowl");
  if (colourInBowl_) colourInBowl_->setVisible(false);
  bottle_ = dynamic_cast<Sprite*>(studioLayer_->getNodeByName("flavor"));
  if (bottle_) {
    bottle_->setVisible(false);
    // The scene's own place and tilt are the pouring pose. They are kept because freeClick moves
    // the bottle onto the dropped item and sends it back here each time.
    bottlePlace_ = bottle_->getPosition();
    bottleRotation_ = bottle_->getRotation();
  } else {
    log("ChooseRainbowFlavors: %s has no bottle \"flavor\"", kScene);
  }
  // No drops before the first pour; pour restarts them with the colour's picture.
  if (auto* drops = dynamic_cast<ParticleSystem*>(studioLayer_->getNodeByName("particle"))) drops->stopSystem();
  spoon_ = studioLayer_->getNodeByName("spoon");
  if (spoon_) {
    // With cascading off, the spoon can be at opacity 0 while its child "opreating" shows at 255.
    // setStirring relies on this to swap the two pictures.
    spoon_->setCascadeOpacityEnabled(false);
    spoon_->setOpacity(0);
    if (Node* stirring = spoon_->getChildByName("opreating")) stirring->setOpacity(0);
  }
  // The batter's own frames must not fade with it (the mixing frames cross-fade over it).
  if (Node* batter = studioLayer_->getNodeByName("mixLayer")) {
    batter->setCascadeOpacityEnabled(false);
    mixGrid_ = CocosHelper::wrapInGrid(batter);
  }
  if (Node* rim = studioLayer_->getNodeByName("bowlUp1"); rim && rim->getParent()) rim->getParent()->reorderChild(rim, 1);
  if (Node* home = studioLayer_->getNodeByName("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);

  // The poses are read once; the timeline then leaves the spoon and the bowl to the screen.
  if (studioLayer_->getAction()) {
    spoonPoses_ = FrameStatus::create("spoon");
    bowlPoses_ = FrameStatus::create("bowl");
    // Both poses are looked up while the timeline's action is set, as pose and freshBowl ask for
    // them again after it has been cleared.
    for (FrameStatus* poses : {spoonPoses_.get(), bowlPoses_.get()}) {
      poses->setSearchAction(studioLayer_->getAction());
      for (const char* name : {"addPos", "mixPos"}) poses->searchFrame(name);
      poses->remove();
      poses->setSearchAction(nullptr);
    }
  }
  return true;
}

// Gives the move to a named pose; any node but "spoon" reads the bowl's poses. When the pose is
// missing, a plain delay of the same length is returned, so a sequence built on it still reaches
// its next step: a spoon without "mixPos" stays put for 0.2 s and startStirring still runs.
ActionInterval* ChooseRainbowFlavors::pose(const char* node, const char* name, float seconds) {
  FrameStatus* poses = std::string(node) == "spoon" ? spoonPoses_.get() : bowlPoses_.get();
  ActionInterval* action = poses ? poses->createAction(seconds, name) : nullptr;
  if (!action) log("ChooseRainbowFlavors: %s has no \"%s\" pose for \"%s\"", kScene, name, node);
  return action ? action : DelayTime::create(seconds);
}

// --- the opening ------------------------------------------------------------------------------------

void ChooseRainbowFlavors::onEnterTransitionDidFinish() {
  BaseDecorationLayer::onEnterTransitionDidFinish();
  SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
  // customers_ also marks that the opening has run, so entering a second time doesn't pour the
  // vanilla again.
  if (customers_) return;
  customers_ = GamePeopleLayer::addBehind(studioLayer_->getNodeByName("OpotionLayer"));
  ActionHelper::delayFunc(kStartDelay, this, [this] { openBowl(); });
}

void ChooseRainbowFlavors::openBowl() {
  Node* bowl = studioLayer_->getNodeByName("bowl");
  if (bowl) {
    // The batter is cleared first, so that the bowl comes in empty and pourVanilla can fade it in.
    for (const char* name : {"mixLayer", "bowl2_2"}) {
      if (Node* batter = studioLayer_->getNodeByName(name)) batter->setOpacity(0);
    }
    ActionHelper::showBezier(bowl, bowl->getPosition(), ActionHelper::kShowFromLeft, nullptr, kEnterSeconds);
    bowl->setVisible(true);
  }
  ActionHelper::delayFunc(kBowlDelay, this, [this] {
    Node* mixingBowl = studioLayer_->getNodeByName("fallBowl");
    if (!mixingBowl) {
      pourVanilla();
      return;
    }
    // The scene holds this bowl at its pouring tilt. It travels upright and then turns to that
    // angle: with -60 in the scene it arrives at 0 and takes 0.4 s to reach -60.
    const float tilt = mixingBowl->getRotation();
    mixingBowl->setRotation(0);
    ActionHelper::showBezier(
        mixingBowl, mixingBowl->getPosition(), ActionHelper::kShowFromRight,
        [this, mixingBowl, tilt] {
          mixingBowl->runAction(
              Sequence::create(RotateTo::create(kTiltSeconds, tilt), CallFunc::create([this] { pourVanilla(); })));
        },
        kEnterSeconds);
    mixingBowl->setVisible(true);
  });
}

// Three changes share the same 2 s and so look like one pour: the batter fades in, the stream
// flickers and the filling of the other bowl fades out. The strip waits for their end.
void ChooseRainbowFlavors::pourVanilla() {
  for (const char* name : {"mixLayer", "bowl2_2"}) {
    if (Node* batter = studioLayer_->getNodeByName(name)) batter->runAction(FadeIn::create(kVanillaSeconds));
  }
  if (auto* stream = dynamic_cast<Sprite*>(studioLayer_->getNodeByName("fall"))) {
    std::vector<SpriteFrame*> frames;
    for (const char* file : kVanillaStream) {
      if (Texture2D* texture = TextureCache::getInstance().addImage(file)) frames.push_back(SpriteFrame::createWithTexture(texture));
    }
    // Files that fail to load are skipped; with none left the stream shows its scene picture
    // without animation. With both, one round takes 2 x 0.15 = 0.3 s.
    if (!frames.empty()) {
      stream->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, kStreamFrameSeconds))));
    }
    stream->setVisible(true);
  }
  Node* mixingBowl = studioLayer_->getNodeByName("fallBowl");
  if (Node* inner = mixingBowl ? mixingBowl->getChildByName("bowlInner") : nullptr) {
    inner->runAction(FadeOut::create(kVanillaSeconds));
  }
  ActionHelper::delayFunc(kVanillaSeconds, this, [this] {
    // The stream goes for good: vanilla is poured once, and freshBowl later sets the batter full
    // from the start.
    if (Node* stream = studioLayer_->getNodeByName("fall")) stream->removeFromParent();
    if (Node* leavingBowl = studioLayer_->getNodeByName("fallBowl")) {
      leavingBowl->runAction(RotateTo::create(kTiltSeconds, 0));
      ActionHelper::hide(leavingBowl, ActionHelper::kShowFromRight, nullptr, false, kLeaveSeconds);
    }
    SoundPlayer::getInstance()->playEffect(kPickVoice);
    creatIcon(0);
    showCatagore();
    ActionHelper::delayFunc(kHintDelay, this, [this] { hintFromStrip(studioLayer_->getNodeByName("bowl")); });
  });
}

// --- the bottle strip -------------------------------------------------------------------------------

KDS::MyBaseAdapter* ChooseRainbowFlavors::createAdapter(const std::string& category) {
  CupAdapter* adapter = CupAdapter::create(FoodData::getIconPath(category));
  if (!adapter) return nullptr;
  adapter->setCurrentcategory(category);
  adapter->setLimit(CocosHelper::worldBoundingBox(studioLayer_->getNodeByName("limitBottle")));
  return adapter;
}

// Starts a colour when a bottle is let go. An index above 6 or a missing bottle is turned down
// before the lock is taken, so the early return leaves no lock behind. After that the lock holds
// until the callback in offerSpoon.
void ChooseRainbowFlavors::freeClick(KDS::EventSprite* item, unsigned int index, KDS::MyScollView*) {
  stopPrompt();
  if (!bottle_ || index >= 7) return;
  lockInput(kPourLock);
  // Next stays hidden until colourDone, so the screen can't be left through it with a colour half
  // mixed.
  if (Node* next = studioLayer_->getNodeByName("btn_next")) {
    next->stopAllActions();
    next->setVisible(false);
  }
  chosen_.push_back(static_cast<int>(index));
  log("ChooseRainbowFlavors: colour %d (%s) poured, %zu in all", static_cast<int>(index),
      FoodData::getIconPath(kCategory)[index].c_str(), chosen_.size());
  const std::vector<std::string> paths = FoodData::getDecorationPath(kCategory, static_cast<int>(index));

  bottle_->stopAllActions();
  bottle_->setRotation(0);
  // The scene's bottle appears right over the dropped item, at the strip's scale, and takes over
  // from it: the item's centre goes through world space into the space of the bottle's parent.
  bottle_->setPosition(bottle_->getParent()->convertToNodeSpace(item->convertToWorldSpace(CocosHelper::centreOf(item))));
  bottle_->setScale(getItemStrip() ? getItemStrip()->getScale() : kStripScale);
  bottle_->setTexture(paths[0]);
  bottle_->setVisible(true);
  bottle_->runAction(ScaleTo::create(kBottleSeconds, 1.0f));
  bottle_->runAction(RotateTo::create(kBottleSeconds, bottleRotation_));
  // Holds a reference to the item until pour has run, half a second after the strip has been told
  // to leave.
  RefPtr<KDS::EventSprite> strip(item);
  // 0.5 s of flight, the pour, kPourWait for the drops to fall, then the spoon. The turn and the
  // growth above take the same 0.5 s and end together with the flight.
  bottle_->runAction(Sequence::create(MoveTo::create(kBottleSeconds, bottlePlace_),
                                      CallFunc::create([this, index, strip] { pour(index, strip.get()); }),
                                      DelayTime::create(kPourWait),
                                      CallFunc::create([this, index] { offerSpoon(index); })));
  item->setScale(0);
  if (auto* moving = dynamic_cast<KDS::MoveSprite*>(item)) moving->moveBack();
  hideCatagore();
}

void ChooseRainbowFlavors::pour(unsigned int colour, KDS::EventSprite* item) {
  const std::vector<std::string> paths = FoodData::getDecorationPath(kCategory, static_cast<int>(colour));
  // Three pictures are needed: the first was used for the flight, the second is the bottle as it
  // pours and the third the colour in the bowl.
  if (paths.size() < 3) return;
  bottle_->setTexture(paths[1]);
  studioLayer_->playNodeSound("flavor");
  if (auto* drops = dynamic_cast<ParticleSystem*>(studioLayer_->getNodeByName("particle"))) {
    drops->setTexture(TextureCache::getInstance().addImage(FoodData::getRainbowlFallParticle(static_cast<int>(colour))));
    drops->resetSystem();
  }
  if (auto* colourPicture = dynamic_cast<Sprite*>(colourInBowl_)) {
    // After an earlier colour the picture is still at full size, so it is set back to 0.2 and
    // fully clear, then spreads and fades in over 0.7 s.
    colourPicture->stopAllActions();
    colourPicture->setTexture(paths[2]);
    colourPicture->setScale(kColourStartScale);
    colourPicture->setOpacity(0);
    colourPicture->runAction(Spawn::create(FadeIn::create(kColourSeconds), ScaleTo::create(kColourSeconds, 1.0f)));
    colourPicture->setVisible(true);
  }
  if (item) item->runAction(ScaleTo::create(kItemRegrowSeconds, 1.0f));
}

// --- the spoon --------------------------------------------------------------------------------------

void ChooseRainbowFlavors::offerSpoon(unsigned int colour) {
  if (auto* drops = dynamic_cast<ParticleSystem*>(studioLayer_->getNodeByName("particle"))) drops->stopSystem();
  bottle_->runAction(RotateTo::create(kBottleStraightenSeconds, 0));
  ActionHelper::hide(
      bottle_, ActionHelper::kShowFromRight,
      [this] {
        // Ends the lock from freeClick. The bottle's way out takes 0.6 s, as long as the spoon's
        // way in, and the bottle leaves even when the scene has no spoon.
        unlockInput(kPourLock);
        bottle_->setVisible(false);
      },
      false, kLeaveSeconds);
  if (!spoon_) return;
  spoon_->setOpacity(255);
  if (Node* stirring = spoon_->getChildByName("opreating")) stirring->setOpacity(0);
  spoon_->setPositionX(kOffRight);
  if (Node* bowl = studioLayer_->getNodeByName("bowl")) {
    bowl->runAction(MoveTo::create(kBowlAsideSeconds, {kBowlAsideX, bowl->getPositionY()}));
  }
  spoon_->runAction(Sequence::create(pose("spoon", "addPos", kSpoonInSeconds), CallFunc::create([this, colour] {
                                       spoonOnBowl_ = false;
                                       stirring_ = false;
                                       spoonDrag_ = TouchMoveComponent::create();
                                       spoonDrag_->setMoveType(MoveToTarget);
                                       spoonDrag_->setCheckPoint({kSpoonTipX, kSpoonTipY});
                                       // The bowl's box is measured here, inside the callback,
                                       // because the bowl has finished its 0.4 s move aside by
                                       // then, while the spoon took 0.6 s. Measured earlier, it
                                       // would give the old place.
                                       spoonDrag_->setTarget(LQRect::create(CocosHelper::worldBoundingBox(
                                           studioLayer_->getNodeByName("bowl"))));
                                       // Lifting the finger and a cancelled touch both stop the
                                       // mixing, so the batter rests when the spoon is let go.
                                       auto pause = [this](LQComponent*, OperateListner*) { setStirring(false); };
                                       spoonDrag_->addListners(ComponentEvents::ComponentTouchMove,
                                                               [this, colour](LQComponent*, OperateListner*) {
                                                                 spoonMoved(colour);
                                                               });
                                       spoonDrag_->addListners(ComponentEvents::ComponentTouchEnd, pause);
                                       spoonDrag_->addListners(ComponentEvents::ComponentTouchCancle, pause);
                                       spoon_->addComponent(spoonDrag_);
                                     })));
}

// Called for the moves of the drag, in two phases. Until the tip reaches the bowl it just checks
// for arrival; arrival sets up the stirring once, and later moves switch the mixing on inside
// "limit" and off outside it.
void ChooseRainbowFlavors::spoonMoved(unsigned int colour) {
  if (!spoonDrag_) return;
  if (!spoonOnBowl_) {
    if (!spoonDrag_->checkInlimit()) return;
    // The spoon has reached the bowl: from now on it stirs inside "limit" and may be moved freely.
    spoonOnBowl_ = true;
    // The drag is off while the spoon glides into its stirring pose, so finger and action don't
    // pull at it together; startStirring turns it on again.
    spoonDrag_->setEnabled(false);
    spoonDrag_->setTarget(LQRect::create(CocosHelper::worldBoundingBox(studioLayer_->getNodeByName("limit"))));
    if (mixGrid_) {
      mixGrid_->stopAllActions();
      mixGrid_->runAction(RepeatForever::create(Liquid::create(MixLayer::kRippleSeconds,
                                                               Size(MixLayer::kRippleTiles, MixLayer::kRippleTiles),
                                                               MixLayer::kRippleWaves, MixLayer::kRippleAmplitude)));
      mixGrid_->pause();
    }
    spoonDrag_->setMoveType(MoveFree);
    if (Node* bowl = studioLayer_->getNodeByName("bowl")) bowl->runAction(pose("bowl", "mixPos", kMixPoseSeconds));
    spoon_->runAction(Sequence::create(pose("spoon", "mixPos", kMixPoseSeconds),
                                       CallFunc::create([this, colour] { startStirring(colour); })));
    return;
  }
  if (mixing_) setStirring(spoonDrag_->checkInlimit());
}

void ChooseRainbowFlavors::startStirring(unsigned int colour) {
  if (!spoonDrag_) return;
  spoonDrag_->setEnabled(true);
  Node* batter = studioLayer_->getNodeByName("mixLayer");
  if (!batter) return;
  mixing_ = TimerChangeComponent::create();
  mixing_->setFrameFile(FoodData::getRainbowMixPath(static_cast<int>(colour)));
  mixing_->setDelayPerUnit(kMixFrameSeconds);
  batter->addComponent(mixing_);
  mixing_->addListners(ComponentEvents::FrameChangeeEnd, [this](LQComponent*, OperateListner*) { colourDone(); });
  // The component is left stopped; setStirring starts it with the first move inside the limit, and
  // the end of its frames leads to colourDone.
  mixing_->stop();
}

void ChooseRainbowFlavors::setStirring(bool stirring) {
  // Moves arrive in quick succession; leaving when the state is unchanged keeps the sound and the
  // stretch from being started anew each time.
  if (!mixing_ || stirring == stirring_) return;
  stirring_ = stirring;
  Node* batter = studioLayer_->getNodeByName("mixLayer");
  Node* stirPose = spoon_ ? spoon_->getChildByName("opreating") : nullptr;
  if (stirring) {
    stopPrompt();
    mixing_->start();
    mixing_->playSound();
    if (mixGrid_) mixGrid_->resume();
    if (stirPose) stirPose->setOpacity(255);
    spoon_->setOpacity(0);
    if (batter) batter->runAction(ScaleTo::create(kStirStretchSeconds, 1.0f, kStirStretch));
  } else {
    mixing_->stop();
    mixing_->pauseSound();
    if (mixGrid_) mixGrid_->pause();
    if (stirPose) stirPose->setOpacity(0);
    spoon_->setOpacity(255);
  }
}

// --- a colour done ----------------------------------------------------------------------------------

void ChooseRainbowFlavors::colourDone() {
  if (mixGrid_) {
    mixGrid_->resume();
    mixGrid_->stopAllActions();
  }
  // Cleared directly, as setStirring(false) would bring the plain spoon back into view. A finger
  // lifted later then finds nothing to change.
  stirring_ = false;
  Node* batter = studioLayer_->getNodeByName("mixLayer");
  if (batter) batter->setScale(1.0f);
  if (spoonDrag_) spoonDrag_->setEnabled(false);
  // mixing_ is just silenced here, since this runs inside its own listener; freshBowl removes it
  // once the bowl has left.
  if (mixing_) mixing_->stopSound();
  log("ChooseRainbowFlavors: colour %d is mixed", chosen_.empty() ? -1 : chosen_.back());

  if (Node* next = studioLayer_->getNodeByName("btn_next"); next && !next->isVisible()) {
    ActionHelper::showBackInOut(next, next->getPosition(), ActionHelper::kShowFromRight, nullptr, kNextSeconds);
    next->setVisible(true);
  }
  if (spoon_) {
    ActionHelper::hide(
        spoon_, ActionHelper::kShowFromRight,
        [this] {
          spoon_->setOpacity(0);
          if (Node* stirPose = spoon_->getChildByName("opreating")) stirPose->setOpacity(0);
          if (spoonDrag_) spoon_->removeComponent(spoonDrag_);
          spoonDrag_ = nullptr;
        },
        false, kLeaveSeconds);
  }
  if (Node* bowl = studioLayer_->getNodeByName("bowl")) {
    ActionHelper::hide(bowl, ActionHelper::kShowFromRight, [this] { freshBowl(); }, false, kLeaveSeconds);
  }
}

void ChooseRainbowFlavors::freshBowl() {
  Node* bowl = studioLayer_->getNodeByName("bowl");
  if (auto* batter = dynamic_cast<Sprite*>(studioLayer_->getNodeByName("mixLayer"))) {
    // Collected first, because removing a child while walking through getChildren would upset the
    // loop.
    std::vector<Node*> leftovers;
    for (Node* child : batter->getChildren()) {
      if (child->getName() == TimerChangeComponent::kFrameName) leftovers.push_back(child);
    }
    for (Node* child : leftovers) child->removeFromParent();
    if (mixing_) batter->removeComponent(mixing_);
    mixing_ = nullptr;
    // A fresh bowl of plain vanilla batter.
    batter->setTexture(FoodData::getMixPath().back());
    batter->setOpacity(255);
  }
  if (Node* plain = studioLayer_->getNodeByName("bowl2_2")) plain->setOpacity(255);
  if (colourInBowl_) colourInBowl_->setVisible(false);
  if (!bowl) return;
  bowl->setVisible(false);
  ActionHelper::delayFunc(kFreshBowlDelay, this, [this, bowl] {
    // Level with its stirring place, off the left edge.
    Vec2 target = bowl->getPosition();
    // Without a "mixPos" position the bowl's present place is the target; with one, the last
    // position key found is used.
    if (bowlPoses_) {
      for (const studio::NodeKeyFrame& key : bowlPoses_->searchFrame("mixPos")) {
        if (key.property == studio::TrackProperty::position) target = key.frame.xy;
      }
    }
    ActionHelper::setStartPostion(bowl, target, ActionHelper::kShowFromLeft);
    bowl->setVisible(true);
    bowl->runAction(pose("bowl", "mixPos", kFreshBowlSeconds));
    creatIcon(0);
    showCatagore();
    // The voice asking for more is played once, after the first colour.
    if (firstAdd_) {
      firstAdd_ = false;
      SoundPlayer::getInstance()->playEffect(kMoreVoice);
    }
    ActionHelper::delayFunc(kHintDelay, this, [this, bowl] { hintFromStrip(bowl); });
  });
}

// --- buttons ----------------------------------------------------------------------------------------

void ChooseRainbowFlavors::touchEnd(ui::Widget* widget) {
  BaseDecorationLayer::touchEnd(widget);
  if (widget->getName() != "btn_next") return;
  widget->setTouchEnabled(false);  // one way out, however often it is tapped
  studioLayer_->setIsChange(true);
  // Saved before the switch of screens, with order and repeats kept: colours 3, 0 and 3 are logged
  // as "3,0,3".
  FoodData::saveRainbowFlavorIndex(chosen_);
  std::string colours;
  for (int colour : chosen_) colours += (colours.empty() ? "" : ",") + std::to_string(colour);
  log("ChooseRainbowFlavors: the colours %s go to the cups", colours.c_str());
  SceneFlow::replaceSlide(kNextScreen);
}
