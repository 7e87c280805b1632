/*
 * Plays the title screen as a chain of timed actions. init loads the scene, records where the chef
 * and the title stand and hides them; on entry showGirl leads to showLogo, and that to
 * growPlayButton, through a callback at the end of the sequence before it. The chain restarts on
 * later entries, while music, voice, banner and idle timer are started once, under firstEntry_.
 * Taps reach touchEnd, which picks a reaction by node name, and demonstrate uses the same route.
 * playClick opens the door and then changes the scene.
 */
#include "game/screens/HomeLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/EventPromotLayer.h"
#include "game/framework/LQ_adLoadingLayer.h"
#include "game/framework/MyDialog.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/PositionChange.h"
#include "game/platform/AdsManager.h"
#include "game/platform/Analytics.h"
#include "game/platform/SSCInternalLibManager.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/platform/SSCMoreGameManager.h"

using namespace whisk;

namespace {
const char* const kRateUsDialog = "RateUsDialog.csb";
const char* const kLogoSound = "sound/award stick_in.mp3";
const char* const kPlaySound = "sound/general/ingredients_fly_in.mp3";
constexpr float kMoreGameBottom = 100;

// The entrance: the chef steps in from the right, the title spins in from the upper right, and the
// play button grows; then the title bobs and the button rocks for as long as the screen is up.
// She steps in 120 from the right, fading in: from further right she passed behind the more-games button.
const Vec2 kGirlStepIn{120, 0};
constexpr float kGirlStepSeconds = 0.7f;
constexpr float kGirlRestSeconds = 0.5f;
constexpr float kGirlHop = 30;  // a tapped chef hops this high
constexpr float kGirlHopSeconds = 0.4f;
const Vec2 kLogoFlyIn{400, 150};
constexpr float kLogoStartScale = 0.4f;
constexpr float kLogoFlySeconds = 1.0f;
constexpr float kLogoSpinDegrees = 720;
constexpr float kPlayGrowSeconds = 0.5f;
constexpr float kLogoBob = 10;  // units up and down
constexpr float kLogoBobSeconds = 0.9f;
constexpr float kPlayRockDegrees = 10;
constexpr float kPlayRockSeconds = 1.0f;

// The decorations that answer a tap.
constexpr float kRockDegrees = 10;  // a tapped "rote" decoration rocks
constexpr float kRockSeconds = 0.18f;
constexpr int kLogoWobbleTag = 7301;
constexpr int kLogoSpinTag = 7302;
constexpr float kSquashSeconds = 0.15f;  // the flower and its button squash: a quarter, half, quarter
constexpr float kSquashTall = 1.05f, kSquashFlat = 0.95f;
constexpr float kButterflySpeed = 300;  // units per second
constexpr int kButterflyLegs = 6;
constexpr float kButterflyTakeOff = 100;  // straight up first, in a third of a second
constexpr float kButterflyClimb = 150;    // each leg ends this much higher, plus up to kButterflyWander
constexpr long kButterflyWander = 80;
constexpr float kFlapSeconds = 0.15f;
constexpr float kSwayPauseSeconds = 0.1f;  // a balloon on a string sways a few degrees either way
constexpr float kSwaySeconds = 0.5f;
constexpr float kSwayDegrees = 10;
constexpr int kSwaySwings = 20;
constexpr float kBalloonDrop = 1300;  // a released balloon comes back up from below the screen
constexpr float kBalloonReturnSeconds = 2.0f;
constexpr float kBalloonRockDegrees = 15;
constexpr float kBalloonRockSeconds = 0.8f;
constexpr float kSmallBalloonRise = 800;  // the small ones drift up and away, fanning out
constexpr float kSmallBalloonFan = 300;
constexpr float kSmallBalloonSeconds = 4.0f;

// Leaving: the door opens (two frames), then the people screen fades in.
constexpr float kDoorFrameSeconds = 0.5f;
constexpr float kDoorRestSeconds = 0.5f;
constexpr float kLeaveFadeSeconds = 0.8f;

// Sways a few degrees either way, as a balloon on a string does.
Action* sway() {
  // A swing turns 10 degrees and back in one second, so its two halves cancel and the node never
  // drifts off its starting angle. With the pause, one round of 20 swings lasts 20.1 seconds. The
  // action has no end of its own: whoever wants the node still must stop it.
  return RepeatForever::create(Sequence::create(
      DelayTime::create(kSwayPauseSeconds),
      Repeat::create(Sequence::create(RotateBy::create(kSwaySeconds, kSwayDegrees),
                                      RotateBy::create(kSwaySeconds, -kSwayDegrees)),
                     kSwaySwings)));
}

// Gives null when the picture cannot be loaded, so callers test the result before building an
// animation from it.
SpriteFrame* frameOfFile(const std::string& path) {
  Texture2D* texture = TextureCache::getInstance().addImage(path);
  return texture ? SpriteFrame::createWithTexture(texture) : nullptr;
}
}  // namespace

HomeLayer* HomeLayer::create() { return createAutoreleased<HomeLayer>(); }

// --- creation ---------------------------------------------------------------------------------------

bool HomeLayer::init() {
  if (!BaseHomeLayer::init()) return false;
  FoodData::clearDecoration();
  nextClassName_ = "ChooseFoodLayer";
  firstEntry_ = true;

  // The other methods use studioLayer_ without testing it, so the screen must not come up when its
  // scene fails to load.
  if (!loadStudioLayer(kScene)) return false;
  if (Node* girl = studioLayer_->getNodeByName("girl")) {
    // Recorded before anything moves: the entrance counts from this stored place, not from
    // wherever an interrupted action may have left her. The title's place below is kept for the
    // same reason.
    girlPlace_ = girl->getPosition();
    girl->setVisible(false);
    listenForGirlTaps(girl);
  }
  if (Node* logo = studioLayer_->getNodeByName("logo")) {
    logoPlace_ = logo->getPosition();
    logo->setVisible(false);
  }

  SSCMoreGameButton* more = makeMoreGameButton(studioLayer_);
  // Half the height is added because the position refers to the button's middle: a button 80 high
  // would be placed at 140, leaving its lower edge at 100.
  more->setPositionY(kMoreGameBottom + SSCMoreGameButton::getButtonSize().height / 2);
  return true;
}

// Shared by init, which puts the button on the studio layer and then sets its height, and by
// initMoreGame, which puts it on this layer and leaves it where showButton placed it.
SSCMoreGameButton* HomeLayer::makeMoreGameButton(Node* parent) {
  SSCMoreGameButton* button = SSCMoreGameButton::create(false);
  button->setName("moreGames");
  button->showButton(parent, false);
  button->clickCall = [this](SSCMoreGameButton*) { clickedMoreGameButton(); };
  return button;
}

void HomeLayer::initMoreGame() { makeMoreGameButton(this); }

void HomeLayer::clickedMoreGameButton() { SSCMoreGameManager::show(MORE_GAME_ANIMATION_STANDARD); }

// The chef is a picture, and the first thing a child taps after the title: once she stands still, a tap
// makes her hop with the button sound (it went through her without a sound).
void HomeLayer::listenForGirlTaps(Node* girl) {
  auto* listener = EventListenerTouchOneByOne::create();
  // A touch that onTouchBegan accepts goes no further; one it turns down is still offered to
  // whatever else is under the finger.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [girl](Touch* touch, Event*) {
    // Running actions cover the step in, the rest after it and an earlier hop. Refusing touches
    // meanwhile keeps a hop from being added to a movement that is still under way.
    if (!girl->isVisible() || girl->getNumberOfRunningActions() > 0) return false;
    const Vec2 local = girl->convertToNodeSpace(touch->getLocation());
    const Size& size = girl->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
  };
  listener->onTouchEnded = [girl](Touch*, Event*) {
    SoundPlayer::getInstance()->playEffect(StudioLayer::generalBtnSound);
    // The jump has no sideways or upward displacement, so she lands where she stood and repeated
    // hops do not shift her.
    girl->runAction(JumpBy::create(kGirlHopSeconds, Vec2(), kGirlHop, 1));
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, girl);
}

// --- entrance ---------------------------------------------------------------------------------------

void HomeLayer::onEnterTransitionDidFinish() {
  BaseHomeLayer::onEnterTransitionDidFinish();
  if (firstEntry_) {
    Analytics::getInstance()->sendScreenEvent(kAnalyticsScreen);
    EventPromotLayer* idle = EventPromotLayer::create();
    idle->setTime(kIdleSeconds);
    idle->setCallbakc([this] { demonstrate(); });
    addChild(idle, kIdleZOrder);
    SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
    AdsManager::getInstance()->showAds(ADS_TYPE_BANNER);
    SoundPlayer::getInstance()->playEffect(kVoice);
    // Started once, because the sway repeats forever; a second one on a later entry would run on
    // top of the first. releaseBalloon later replaces it with a rocking of its own.
    if (Node* balloon = studioLayer_->getNodeByName("balloon")) balloon->runAction(sway());
    firstEntry_ = false;
  }
  SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
  showGirl();
}

void HomeLayer::showGirl() {
  Node* girl = studioLayer_->getNodeByName("girl");
  if (!girl) {
    showLogo();
    return;
  }
  // On a later entry something may still be running on her, and it would add to the relative move
  // below and carry her past her place.
  girl->stopAllActions();
  girl->setPosition(girlPlace_ + kGirlStepIn);
  girl->setVisible(true);
  girl->setOpacity(0);
  girl->runAction(FadeIn::create(kGirlStepSeconds));
  // Starting 120 to the right and moving by -120 brings her exactly back to girlPlace_. The title
  // follows after 0.7 + 0.5 = 1.2 seconds; the fade runs beside this sequence and does not
  // lengthen it.
  girl->runAction(Sequence::create(EaseSineOut::create(MoveBy::create(kGirlStepSeconds, Vec2() - kGirlStepIn)),
                                   DelayTime::create(kGirlRestSeconds),
                                   CallFunc::create(whileOnStage(this, [this] { showLogo(); }))));
}

void HomeLayer::showLogo() {
  Node* logo = studioLayer_->getNodeByName("logo");
  // Without a title the chain goes straight on, so that the play button still grows.
  if (!logo) {
    growPlayButton();
    return;
  }
  // Ends the endless bob of an earlier entry, which would otherwise pull at the flight and pile up
  // with the next bob.
  logo->stopAllActions();
  logo->setVisible(true);
  logo->setScale(kLogoStartScale);
  // The spin is relative, so it has to begin upright: 720 degrees are two full turns and end at
  // the angle they began with.
  logo->setRotation(0);
  logo->setPosition(logoPlace_ + kLogoFlyIn);
  SoundPlayer::getInstance()->playEffect(kLogoSound);
  logo->runAction(ScaleTo::create(kLogoFlySeconds, 1.0f));
  logo->runAction(EaseExponentialOut::create(MoveBy::create(kLogoFlySeconds, Vec2() - kLogoFlyIn)));
  Action* spin = Sequence::create(EaseExponentialOut::create(RotateBy::create(kLogoFlySeconds, kLogoSpinDegrees)),
                                  CallFunc::create(whileOnStage(this, [this] { growPlayButton(); })));
  // The tag marks the title as still flying. touchEnd looks for it and ignores taps until the
  // sequence is over.
  spin->setTag(kLogoSpinTag);
  logo->runAction(spin);
}

void HomeLayer::growPlayButton() {
  SoundPlayer::getInstance()->playEffect(kPlaySound);
  Node* play = studioLayer_->getNodeByName("btn_play");
  // The bob of the title is started from the button's sequence too, so without a play button
  // neither idle movement begins.
  if (!play) return;
  // Once it has grown, the title bobs and the button rocks for as long as the screen is up.
  auto idle = CallFunc::create(whileOnStage(this, [this, play] {
    if (Node* logo = studioLayer_->getNodeByName("logo")) {
      // Equal moves up and down cancel, so the title returns to its landing height every 1.8
      // seconds however long the screen stays up.
      logo->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kLogoBobSeconds, {0, kLogoBob}),
                                                             MoveBy::create(kLogoBobSeconds, {0, -kLogoBob}))));
    }
    // These are absolute angles: the first swing covers 10 degrees from upright, the later ones 20
    // degrees from side to side in the same second.
    play->runAction(RepeatForever::create(Sequence::create(RotateTo::create(kPlayRockSeconds, kPlayRockDegrees),
                                                           RotateTo::create(kPlayRockSeconds, -kPlayRockDegrees))));
  }));
  play->runAction(Sequence::create(ScaleTo::create(kPlayGrowSeconds, 1.0f), idle));
}

// --- buttons and decorations -----------------------------------------------------------------------

void HomeLayer::touchEnd(ui::Widget* widget) {
  BaseHomeLayer::touchEnd(widget);
  // The node names in the scene file decide the reaction, so renaming a node there silently
  // disconnects it. The test for "rote" matches any name containing it and stands after the exact
  // names it must not catch.
  const std::string& name = widget->getName();
  if (name == "btn_privacy") {
    SSCInternalLibManager::getInstance()->openPrivacyPage();
  } else if (name == "btn_rateUs") {
    MyDialog* dialog = MyDialog::create("", kRateUsDialog);
    Scene* scene = getScene();
    if (!dialog || !scene) return;
    dialog->resultCallback = [](MyDialog*, int index) {
      if (index == 0) SSCInternalLibManager::getInstance()->rateUs();
    };
    // The dialog hangs on the scene, not on this layer. Answers other than index 0 do nothing
    // here.
    scene->addChild(dialog);
  } else if (name == "logo") {
    // A wobble of its own once it has landed, leaving its bob alone.
    if (widget->getActionByTag(kLogoSpinTag)) return;
    // Removes just the previous wobble, so quick taps restart it instead of stacking several.
    widget->stopActionByTag(kLogoWobbleTag);
    Action* wobble = ActionHelper::createRoteAction(kRockDegrees, kRockSeconds);
    wobble->setTag(kLogoWobbleTag);
    widget->runAction(wobble);
  } else if (name.find("rote") != std::string::npos) {
    widget->stopAllActions();
    widget->runAction(ActionHelper::createRoteAction(kRockDegrees, kRockSeconds));
  } else if (name == "showButterfly") {
    flyButterfly(widget);
  } else if (name == "balloon") {
    // Zero opacity means the balloon is away. releaseBalloon also switches its touch off, which
    // covers the ride back up, when it is visible again but not yet in place.
    if (widget->getOpacity() != 0) releaseBalloon(widget);
  }
}

void HomeLayer::flyButterfly(Node* tapped) {
  SoundPlayer::getInstance()->playEffect(StudioLayer::generalBtnSound);
  // Builds a fresh sequence per call, because the tapped widget and the flower need an action of
  // their own. It takes 0.15 + 0.3 + 0.15 = 0.6 seconds and ends at an absolute scale of 1, so a
  // squash cut short by another tap leaves no distortion.
  auto squash = [] {
    return Sequence::create(ScaleTo::create(kSquashSeconds, 1.0f, kSquashTall),
                            ScaleTo::create(2 * kSquashSeconds, 1.0f, kSquashFlat),
                            ScaleTo::create(kSquashSeconds, 1.0f, 1.0f));
  };
  tapped->stopAllActions();
  tapped->runAction(squash());
  if (Node* flower = studioLayer_->getNodeByName("Sprite_11")) {
    flower->stopAllActions();
    flower->runAction(squash());
  }

  // This node is used as a marker: the new butterfly copies its position, scale, parent and
  // z-order. If it is missing, the squash above has still answered the tap.
  Node* perch = studioLayer_->getNodeByName("butterfly");
  if (!perch || !perch->getParent()) return;
  // The remainder 0 to 3 becomes a kind from 1 to 4; kind 3, for example, takes "extras3_1.png"
  // and "extras3.png" as its two wing pictures.
  int kind = static_cast<int>(lrand48() % 4) + 1;
  Sprite* butterfly = Sprite::create(formatString("PNG/1/extras%d_1.png", kind));
  SpriteFrame* open = frameOfFile(formatString("PNG/1/extras%d.png", kind));
  if (!butterfly || !open) return;
  butterfly->setScale(perch->getScaleX(), perch->getScaleY());
  butterfly->setPosition(perch->getPosition());
  perch->getParent()->addChild(butterfly, perch->getLocalZOrder());

  std::vector<FiniteTimeAction*> path{MoveBy::create(kButterflyTakeOff / kButterflySpeed, {0, kButterflyTakeOff})};
  // Follows the end of the path built so far. It must match the first move above, since the length
  // and time of the next leg are measured from it.
  Vec2 point = perch->getPosition() + Vec2(0, kButterflyTakeOff);
  float width = getContentSize().width;
  // A leg rises 150 to 229, so six legs and the take-off end 1000 to 1474 above the perch.
  for (int leg = 0; leg < kButterflyLegs; ++leg) {
    // The lower bound of 1 keeps the remainder from dividing by zero when the layer has no width.
    Vec2 next(static_cast<float>(lrand48() % std::max(1L, static_cast<long>(width))),
              point.y + kButterflyClimb + static_cast<float>(lrand48() % kButterflyWander));
    // Time follows distance, which keeps the speed even: a leg 200 across and 150 up is 250 long
    // and takes about 0.83 seconds.
    path.push_back(MoveTo::create(next.distance(point) / kButterflySpeed, next));
    point = next;
  }
  PositionChange* flight = PositionChange::create(Sequence::create(path));
  flight->setCallBack([](Node* node, const Vec2& before, const Vec2& after) {
    // It faces the way it flies.
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setFlippedX(after.x < before.x);
  });
  // Removal comes after the whole flight, so finished butterflies do not gather on the screen. A
  // new tap adds another one without disturbing those in the air.
  butterfly->runAction(Sequence::create(flight, RemoveSelf::create()));
  Animation* flap = Animation::createWithSpriteFrames({butterfly->getSpriteFrame(), open}, kFlapSeconds);
  butterfly->runAction(RepeatForever::create(Animate::create(flap)));
}

void HomeLayer::releaseBalloon(ui::Widget* balloon) {
  // Touch stays off until the last callback turns it on again, after the balloon is back in its
  // place.
  balloon->setTouchEnabled(false);
  balloon->stopAllActions();
  balloon->setRotation(0);
  balloon->setOpacity(0);
  // Read before the balloon is moved; the drop below the screen and the return both count from it.
  Vec2 place = balloon->getPosition();
  balloon->runAction(Sequence::create(
      DelayTime::create(kBalloonAwaySeconds), CallFunc::create(whileOnStage(balloon, [balloon, place] {
        // The move happens while the balloon is still invisible, so the jump to 1300 below its
        // place is not seen. The sway then runs alongside the two-second climb.
        balloon->setPosition(place - Vec2(0, kBalloonDrop));
        balloon->setOpacity(255);
        balloon->runAction(sway());
      })),
      MoveTo::create(kBalloonReturnSeconds, place), CallFunc::create(whileOnStage(balloon, [balloon] {
        // Ends the endless sway before the rocking starts, otherwise both would turn the balloon.
        // The sequence running this callback is stopped too, which costs nothing because this is
        // its last step.
        balloon->stopAllActions();
        balloon->setRotation(0);
        balloon->runAction(RepeatForever::create(Sequence::create(
            RotateBy::create(kBalloonRockSeconds, -kBalloonRockDegrees),
            RotateBy::create(2 * kBalloonRockSeconds, 2 * kBalloonRockDegrees),
            RotateBy::create(kBalloonRockSeconds, -kBalloonRockDegrees))));
        balloon->setTouchEnabled(true);
      }))));
  riseSmallBalloons();
}

void HomeLayer::riseSmallBalloons() {
  // Indexed by the digit in the node name: "balloon0" drifts right, "balloon1" straight up and
  // "balloon2" left.
  const Vec2 rises[] = {
      {kSmallBalloonFan, kSmallBalloonRise}, {0, kSmallBalloonRise}, {-kSmallBalloonFan, kSmallBalloonRise}};
  for (int i = 0; i < 3; ++i) {
    auto* source = dynamic_cast<Sprite*>(studioLayer_->getNodeByName(formatString("balloon%d", i)));
    // A missing balloon, or one that is not a sprite with a picture, is passed over and the others
    // still rise.
    if (!source || !source->getSpriteFrame()) continue;
    Sprite* rising = Sprite::createWithSpriteFrame(source->getSpriteFrame());
    Size size = source->getContentSize();
    // The copy belongs to this layer while its source sits inside the studio scene, so the
    // source's middle travels through world space to keep the copy exactly over it. The sources
    // themselves stay where they are.
    rising->setPosition(convertToNodeSpace(source->convertToWorldSpace({size.width / 2, size.height / 2})));
    rising->setScale(source->getScaleX(), source->getScaleY());
    addChild(rising, kRisingBalloonZOrder);
    rising->runAction(sway());
    rising->runAction(Sequence::create(MoveBy::create(kSmallBalloonSeconds, rises[i]), RemoveSelf::create()));
  }
}

// After a quiet while, the screen shows the player one of the things that answer a tap.
void HomeLayer::demonstrate() {
  // The lowest random bit gives both names an even chance.
  const char* name = (lrand48() & 1) ? "showButterfly" : "rote";
  if (auto* widget = dynamic_cast<ui::Widget*>(studioLayer_->getNodeByName(name))) touchEnd(widget);
}

// --- leaving ----------------------------------------------------------------------------------------

void HomeLayer::playClick() {
  studioLayer_->setIsChange(true);
  if (Node* ding = studioLayer_->getNodeByName("ding")) ding->setVisible(false);
  if (Node* play = studioLayer_->getNodeByName("btn_play")) play->setVisible(false);
  Node* door = studioLayer_->getNodeByName("door");
  SpriteFrame* closed = frameOfFile("PNG/Home page/door0.png");
  SpriteFrame* open = frameOfFile("PNG/Home page/door1.png");
  // The callback is shared by both routes below, and one of them runs, so the scene is replaced
  // once per call.
  auto leave = CallFunc::create(whileOnStage(this, [] { SceneFlow::replaceFade("ChoosePeople", kLeaveFadeSeconds); }));
  if (!door || !closed || !open) {
    // Runs on the layer because there may be no door to carry it. The screen then leaves after
    // half a second, without the opening.
    runAction(Sequence::create(DelayTime::create(kDoorRestSeconds), leave));
    return;
  }
  // Two frames of 0.5 seconds and the rest of 0.5 make 1.5 seconds before the fade begins.
  Animation* opening = Animation::createWithSpriteFrames({closed, open}, kDoorFrameSeconds);
  door->runAction(
      Sequence::create(Animate::create(opening), Hide::create(), DelayTime::create(kDoorRestSeconds), leave));
}

void HomeLayer::showAdsCallBack() {
  // Keeps the loading layer from being put up while a full-screen ad is already showing.
  if (AdsManager::getInstance()->isFullScreenShowing()) return;
  AdLoadingLayerBase::showLoading<LQ_adLoadingLayer>(true, nullptr, AdLoadingLayerBase::kZOrder);
}
