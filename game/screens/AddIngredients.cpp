/*
 * Brings the ingredient containers to the bowl batch by batch, plays each one's way in and counts
 * the pours until the screen can end. startBatch gives a container its DragFall and flies it in;
 * arrived enables it, and startFall picks the egg, butter or pouring routine by the container's
 * name. These routines finish by raising FallThingfallEnd on that DragFall, which brings fallEnd:
 * it compares the pour count with poursBefore to start the next batch and sends the container
 * away. The "pour" lock taken in pourIntoBowl is released in sendContainerAway, so a pour that did
 * not raise its end would leave touch off.
 */
#include "game/screens/AddIngredients.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/WeakNode.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/BezierCreator.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/DragFall.h"
// Complete types for the base's members, which this screen's constructor builds.
#include "game/framework/components/MoveHideShade.h"
#include "game/framework/components/TimerChangeComponent.h"
#include "game/framework/components/TouchNodeComponent.h"
#include "game/platform/SSCMoreGameButton.h"
#include "game/screens/EatLayer.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/particleLayer.h"

using namespace whisk;
using namespace ComponentEvents;

namespace {
// The lock a tilt pour holds on all touch input, from its start until its container leaves.
const char* const kPourLock = "pour";

// The sprite frame of that name; a picture file not packed into a sheet becomes a frame under its path.
SpriteFrame* pictureFrame(const std::string& path) {
  SpriteFrameCache& frames = SpriteFrameCache::getInstance();
  if (SpriteFrame* frame = frames.getSpriteFrameByName(path)) return frame;
  // The new frame is stored under the path, so the next request for the same picture is answered
  // by the lookup above. A picture that cannot be loaded gives null, which setPicture and
  // frameAnimation skip.
  Texture2D* texture = TextureCache::getInstance().addImage(path);
  if (!texture) return nullptr;
  SpriteFrame* frame = SpriteFrame::createWithTexture(texture);
  if (frame) frames.addSpriteFrame(frame, path);
  return frame;
}

// A frame animation over the pictures named by `format` with first..last, `seconds` a frame.
Animate* frameAnimation(const char* format, int first, int last, float seconds) {
  std::vector<SpriteFrame*> frames;
  // Both ends are included: 0 to 4 at 0.4 seconds gives five frames and 2.0 seconds. A missing
  // picture is left out, which shortens the animation.
  for (int i = first; i <= last; ++i) {
    if (SpriteFrame* frame = pictureFrame(formatString(format, i))) frames.push_back(frame);
  }
  Animation* animation = Animation::createWithSpriteFrames(frames, seconds);
  return animation ? Animate::create(animation) : nullptr;
}

// The actions run one after the other, skipping those that could not be made.
Sequence* sequenceOf(std::vector<FiniteTimeAction*> actions) {
  // A null can come from frameAnimation. Dropping it keeps the later steps running, above all the
  // closing callback that raises the end of a pour.
  std::erase(actions, nullptr);
  return Sequence::create(actions);
}

void setPicture(Node* node, const std::string& path) {
  auto* sprite = dynamic_cast<Sprite*>(node);
  if (!sprite) return;
  if (SpriteFrame* frame = pictureFrame(path)) sprite->setSpriteFrame(frame);
}

constexpr float kEggTapDelay = 0.6f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kButterRotation = -31;
constexpr float kFrameSeconds = 0.4f;
const Vec2 kFingerControl1{-140, 130};
const Vec2 kFingerControl2{-330, 90};
constexpr float kFingerMoveSeconds = 1.0f;
constexpr float kFingerRestSeconds = 2.7f;
}  // namespace

// The names tie this table to the scene: each is a container node, and startFall finds its picture
// in the bowl under the name plus "Inbowl". The flag goes to setNeedGravity; the first egg and the
// butter have it off, as they are opened by a tap. A third entry names a container that appears
// once the first has arrived.
const std::vector<std::vector<AddIngredients::Ingredient>>& AddIngredients::batches() {
  static const std::vector<std::vector<Ingredient>> all = {
      {{"sugar", true}, {"butter", false}, {"flour", true}, {"raising", true}},
      {{"vanilla", true}, {"water", true}, {"egg0", false, "egg1"}},
      {{"flavor", true}},
  };
  return all;
}

// Adds up the pours due before a batch starts, an entry with a second container counting twice.
// Batch 1 waits for 4 (sugar, butter, flour, raising) and batch 2 for 8, since vanilla and water
// add one each and the egg pair two. A batch number past the end gives the total, 9.
int AddIngredients::poursBefore(size_t batch) {
  int pours = 0;
  for (size_t k = 0; k < batch && k < batches().size(); ++k) {
    for (const Ingredient& ingredient : batches()[k]) pours += ingredient.second ? 2 : 1;
  }
  return pours;
}

AddIngredients* AddIngredients::create() { return createAutoreleased<AddIngredients>(); }

// --- creation ---------------------------------------------------------------------------------------

bool AddIngredients::init() {
  if (!BaseMakeLayer::init()) return false;
  // A new cupcake is on its way: its first bite gets the first-bite behaviour again.
  EatLayer::isFirstEat = true;
  finished_ = false;
  if (!loadStudioLayer(kScene)) return false;

  if (Node* bowl = findNode("bowl"); bowl && bowl->getParent()) bowl->getParent()->reorderChild(bowl, 1);
  for (const char* name : {"flour", "butter", "bowl", "bowlUp", "water", "sugar", "egg0", "egg1", "raising",
                           "vanilla", "flavor"}) {
    if (Node* hidden = findNode(name)) hidden->setVisible(false);
  }
  if (Node* home = findNode("btn_home")) SSCMoreGameButton::addBelowHome(this, home, kMoreGameZOrder);
  return true;
}

// --- entrance ---------------------------------------------------------------------------------------

void AddIngredients::onEnterTransitionDidFinish() {
  BaseMakeLayer::onEnterTransitionDidFinish();
  SoundPlayer::getInstance()->playBackGroundMusic(kMusic);
  if (customers_) return;
  // The hosts deliver accelerometer readings whenever the device has one, so there is nothing to
  // switch on here; the containers listen to them through their tilt components.
  customers_ = GamePeopleLayer::addBehind(findNode("OpotionLayer"));
  ActionHelper::delayFunc(kBowlDelay, this, [this] { showBowl(); });
  ActionHelper::delayFunc(kFirstBatchDelay, this, [this] { startBatch(0); });
}

// --- batches and their containers -------------------------------------------------------------------

void AddIngredients::startBatch(size_t batch) {
  if (batch >= batches().size()) return;
  if (batch == 0) SoundPlayer::getInstance()->playEffect(kVoice);
  // Counts only the containers that were found, so a missing one leaves no gap between the
  // flights: the third one present starts two intervals after the first.
  int index = 0;
  for (const Ingredient& ingredient : batches()[batch]) {
    Node* container = findNode(ingredient.name);
    if (!container) {
      log("AddIngredients: %s has no container \"%s\"", kScene, ingredient.name);
      continue;
    }
    if (container->getParent()) container->getParent()->reorderChild(container, kContainerZOrder);
    DragFall* fall = createDraOperate(container);
    // Off during the flight, or the player could drag a container that its entrance action is
    // still moving; arrived turns it on.
    fall->setEnabled(false);
    fall->setNeedGravity(ingredient.needGravity);
    // Weak: a container gone meanwhile (the screen left) is not flown in; its DragFall goes with it.
    WeakNode<> weak(container);
    ActionHelper::delayFunc(index * kFlyInterval, this, [this, weak, fall] {
      if (Node* kept = weak.get()) flyIn(kept, fall);
    });
    ++index;
  }
}

void AddIngredients::flyIn(Node* container, DragFall* fall) {
  SoundPlayer::getInstance()->playEffect(kFlySound);
  // Raw pointers: the flight is the container's own action and the DragFall its component.
  ActionHelper::showBezier(container, container->getPosition(), ActionHelper::kShowFromRight,
                           [this, container, fall] { arrived(container, fall); }, kFlySeconds);
  container->setVisible(true);
  SoundPlayer::getInstance()->playEffect(kGeneralFlySound);
}

// Runs when a container's flight ends. The finger demonstration waits for raising, the last of its
// batch to take off. The search through the table acts only on an entry with a second container:
// egg0 matches, gets the box of "egglimit" as its target and brings out egg1, while flour passes
// through unchanged.
void AddIngredients::arrived(Node* container, DragFall* fall) {
  fall->setEnabled(true);
  const std::string& name = container->getName();
  if (name == "raising" && finger_) startFingerDemonstration();
  for (const std::vector<Ingredient>& batch : batches()) {
    for (const Ingredient& ingredient : batch) {
      if (name != ingredient.name || !ingredient.second) continue;
      if (Node* eggLimit = findNode("egglimit")) fall->setTargetRect(CocosHelper::getNodeRectInWorld(eggLimit));
      addSecond(ingredient.second);
    }
  }
}

// The second egg waits until the first has landed, so the two never fly in over each other.
void AddIngredients::addSecond(const char* name) {
  // This egg does not fly: it grows from 0.6 to full size in a quarter of a second at its place in
  // the scene. With no flight to wait out, its DragFall is not disabled first as in startBatch.
  Node* egg = findNode(name);
  if (!egg) return;
  if (egg->getParent()) egg->getParent()->reorderChild(egg, kContainerZOrder);
  DragFall* fall = createDraOperate(egg);
  fall->setNeedGravity(false);
  if (Node* eggLimit = findNode("egglimit")) fall->setTargetRect(CocosHelper::getNodeRectInWorld(eggLimit));
  egg->setVisible(true);
  egg->setScale(0.6f);
  egg->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.0f)));
}

// Needs four pictures, taken by position: the bottle, its content in the bowl, then the bottle's
// "noshade" and "pouring" children. fallEnd calls this just before startBatch(2), so they are in
// place before the bottle flies in.
void AddIngredients::dressFlavorBottle() {
  std::vector<std::string> pictures = FoodData::getFlavorBottles();
  studioLayer_->changeNode("flavor", pictures[0]);
  studioLayer_->changeNode("flavorInbowl", pictures[3]);
  if (Node* bottle = findNode("flavor")) {
    setPicture(bottle->getChildByName("noshade"), pictures[1]);
    setPicture(bottle->getChildByName("pouring"), pictures[2]);
  }
}

void AddIngredients::startFingerDemonstration() {
  Node* down = findNode("down");
  Node* limit = findNode("limit");
  if (!limit || !finger_->getParent() || !limit->getParent()) return;
  const Vec2 own = finger_->getPosition();
  const Vec2 target = finger_->getParent()->convertToNodeSpace(limit->getParent()->convertToWorldSpace(limit->getPosition()));
  WeakNode<> pointer(down);
  auto showPointer = CallFunc::create(whileOnStage(finger_, [pointer] {
    if (Node* arrow = pointer.get()) arrow->setVisible(true);
  }));
  auto hidePointer = CallFunc::create(whileOnStage(finger_, [pointer] {
    if (Node* arrow = pointer.get()) arrow->setVisible(false);
  }));
  finger_->stopAllActions();
  // One round lasts 3.7 seconds: 1.0 along the curve and 2.7 hidden. The zero-second fades set the
  // opacity at once, and Place puts the finger back at its start for the next round. The control
  // points are offsets from that start: from (600, 300) the curve is drawn towards (460, 430) and
  // (270, 390) on its way to the limit.
  finger_->runAction(RepeatForever::create(sequenceOf(
      {showPointer, FadeTo::create(0, 255), Place::create(own),
       BezierCreator::createAction({own, own + kFingerControl1, own + kFingerControl2, target}, kFingerMoveSeconds),
       hidePointer, FadeTo::create(0, 0), DelayTime::create(kFingerRestSeconds)})));
  if (down) down->setVisible(true);
  finger_->setVisible(true);
}

// --- the pours --------------------------------------------------------------------------------------

void AddIngredients::startFall(LQComponent* component, OperateListner* listener) {
  BaseMakeLayer::startFall(component, listener);
  auto* fall = dynamic_cast<DragFall*>(component);
  Node* container = component->getOwner();
  if (!fall || !container) return;
  const std::string& name = container->getName();
  // For egg0 this looks up "egg0Inbowl". A missing picture is only logged, because the three
  // routines below accept null and still raise the end of the pour, on which the count depends.
  Node* inBowl = findNode(name + "Inbowl");
  if (!inBowl) log("AddIngredients: %s has no \"%sInbowl\"", kScene, name.c_str());
  if (name.find("egg") != std::string::npos) {
    crackEgg(fall, container, inBowl);
  } else if (name == "butter") {
    cutButter(fall, container, inBowl);
  } else {
    pourIntoBowl(fall, container, inBowl);
  }
}

void AddIngredients::pointFingerAt(Node* container) {
  if (!finger_ || !finger_->getParent()) return;
  finger_->setPosition(finger_->getParent()->convertToNodeSpace(container->convertToWorldSpaceAR({0, 0})));
  finger_->runAction(RepeatForever::create(
      Sequence::create(ScaleTo::create(kPulseSeconds, 1.05f), ScaleTo::create(kPulseSeconds, 0.95f))));
  finger_->setVisible(true);
}

// The taps: the egg and the butter own their tap, their DragFall and their sparkle, so the listeners
// and the steps after them hold weak handles (a raw DragFall lives exactly as long as its container).
void AddIngredients::crackEgg(DragFall* fall, Node* egg, Node* inBowl) {
  fall->stopSound();
  stopPrompt();
  pointFingerAt(egg);
  TouchNodeComponent* tap = TouchNodeComponent::create();
  egg->addComponent(tap);
  WeakNode<> weakEgg(egg), weakInBowl(inBowl);
  tap->addListners(ComponentTouchEnd, [this, fall, weakEgg, weakInBowl](LQComponent* sender, OperateListner*) {
    // One tap is enough: a second would run openEgg again and raise a second end for the same egg.
    // The delay below runs on the screen and not on the egg, hence the second look at the weak
    // handle when it is over.
    sender->setEnabled(false);
    stopPrompt();
    ActionHelper::delayFunc(kEggTapDelay, this, [this, fall, weakEgg, weakInBowl] {
      if (Node* tapped = weakEgg.get()) openEgg(fall, tapped, weakInBowl);
    });
  });
}

// The egg knocks on the rim, opens over the bowl and its inside drops in.
void AddIngredients::openEgg(DragFall* fall, Node* egg, const WeakNode<>& inBowl) {
  Node* shell = egg->getChildByName("moving");
  WeakNode<> weakShell(shell);
  fall->playSound();
  setPicture(shell, "PNG/2/bowl_egg1.png");
  auto cracked = CallFunc::create(whileOnStage(egg, [weakShell] { setPicture(weakShell.get(), "PNG/2/bowl_egg2.png"); }));
  auto emptied = CallFunc::create(whileOnStage(egg, [fall, inBowl] {
    if (Node* yolk = inBowl.get()) {
      yolk->setOpacity(255);
      yolk->setVisible(true);
    }
    fall->dispatcherEvent(FallThingfallEnd);
  }));
  // The hop goes 20 right and 50 up, then back by the same amount, so the egg opens where it was
  // let go. The second shell picture shows for 0.3 seconds before the egg hides, and the end comes
  // last because fallEnd starts the container's departure.
  egg->runAction(sequenceOf(
      {EaseExponentialOut::create(MoveBy::create(0.2f, {20, 50})), EaseBackOut::create(MoveBy::create(0.2f, {-20, -50})),
       DelayTime::create(0.1f), fall->getFrameStatus()->createAction(0.4f, DragFall::pourEndAnimation),
       DelayTime::create(0.1f), cracked, DelayTime::create(0.3f), Hide::create(), emptied}));
}

void AddIngredients::cutButter(DragFall* fall, Node* butter, Node* inBowl) {
  fall->stopSound();
  stopPrompt();
  pointFingerAt(butter);
  auto* sparkle = dynamic_cast<ParticleSystem*>(butter->getChildByName("particle"));
  if (sparkle) sparkle->stopSystem();
  TouchNodeComponent* tap = TouchNodeComponent::create();
  butter->addComponent(tap);
  WeakNode<> weakButter(butter), weakInBowl(inBowl);
  WeakNode<ParticleSystem> weakSparkle(sparkle);
  tap->addListners(ComponentTouchEnd, [this, fall, weakButter, weakSparkle, weakInBowl](LQComponent* sender,
                                                                                          OperateListner*) {
    sender->setEnabled(false);
    stopPrompt();
    if (Node* tapped = weakButter.get()) slideButterIn(fall, tapped, weakSparkle.get(), weakInBowl.get());
  });
}

// The knife slides through the butter, and the slice slides into the bowl.
void AddIngredients::slideButterIn(DragFall* fall, Node* butter, ParticleSystem* sparkle, Node* inBowl) {
  butter->setRotation(kButterRotation);
  if (sparkle) sparkle->resetSystem();
  if (Animate* slide = frameAnimation("PNG/2/make_butter%d.png", 0, 4, kFrameSeconds)) butter->runAction(slide);
  // The end is raised by the butter's own DragFall, so it is bound to the butter.
  auto end = CallFunc::create(whileOnStage(butter, [fall] { fall->dispatcherEvent(FallThingfallEnd); }));
  if (!inBowl) {
    butter->runAction(end);
    return;
  }
  // Two animations run side by side: the butter's five frames take 2.0 seconds, while the bowl's
  // picture waits 0.3 and then plays four frames in 1.6, so the end comes at about 1.9. The
  // callbacks sit in the bowl picture's sequence but are tied to the butter, which owns the
  // DragFall.
  inBowl->runAction(sequenceOf({DelayTime::create(0.3f), FadeTo::create(0, 255), Show::create(),
                                CallFunc::create(whileOnStage(butter, [fall] { fall->playSound(); })),
                                frameAnimation("PNG/2/bowl_butter%d.png", 0, 3, kFrameSeconds), end}));
}

void AddIngredients::pourIntoBowl(DragFall* fall, Node* container, Node* inBowl) {
  lockInput(kPourLock);
  // The end is raised by the container's own DragFall: bound to the container, which outlives the pour.
  auto end = CallFunc::create(whileOnStage(container, [fall] { fall->dispatcherEvent(FallThingfallEnd); }));
  if (!inBowl) {
    // Touch stays off until this pour ends, so it must end even without its picture.
    container->runAction(end);
    return;
  }
  const std::string& name = container->getName();
  if (name == "water" || name == "flour") {
    if (Node* inner = container->getChildByName("waterInner")) {
      inner->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(1.2f, 0.75f, 0.2f), RemoveSelf::create()));
    }
    Node* batter = findNode("mixLayer");
    // The picture rises to half the height of "mixLayer", 150 for a height of 300, or stays at its
    // own height without that node. It fills over the same 1.2 seconds, after the same 0.4 delay,
    // in which "waterInner" shrinks, so the container empties as the bowl fills.
    const float level = batter ? batter->getContentSize().height / 2 : inBowl->getPositionY();
    inBowl->setVisible(true);
    inBowl->runAction(Sequence::create(
        DelayTime::create(0.4f),
        Spawn::create(FadeTo::create(1.2f, 255), ScaleTo::create(1.2f, 1.0f), MoveTo::create(1.2f, {inBowl->getPositionX(), level})),
        end));
  } else if (name == "sugar") {
    // The bag is shaken out.
    container->runAction(JumpBy::create(0.8f, {0, 0}, 70, 2));
    inBowl->runAction(Sequence::create(DelayTime::create(0.3f), Show::create(),
                                       Spawn::create(FadeTo::create(0.6f, 255), ScaleTo::create(0.6f, 1.0f)), end));
  } else if (name == "flavor") {
    // The drop falls out of the bottle's mouth into the bowl.
    const Vec2 own = inBowl->getPosition();
    // The picture's own place was read before it is moved to the top middle of the container, (40,
    // 200) for one of 80 by 200, because that place is where the drop must land. The fall takes
    // 0.5 seconds and the growth from 0.3 takes 0.7, so the end waits for the growth.
    const Size size = container->getContentSize();
    if (inBowl->getParent()) {
      inBowl->setPosition(inBowl->getParent()->convertToNodeSpace(container->convertToWorldSpace({size.width / 2, size.height})));
    }
    inBowl->setScale(0.3f);
    inBowl->setOpacity(255);
    inBowl->setVisible(true);
    inBowl->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.7f, 1.0f), EaseExponentialIn::create(MoveTo::create(0.5f, own))), end));
  } else {
    // Raising and vanilla come here. The end is raised after 0.7 + 0.5 = 1.2 seconds, while the
    // "fallEnd" child goes on fading in until 1.7.
    if (Node* last = container->getChildByName("fallEnd")) {
      last->runAction(Sequence::create(DelayTime::create(0.7f), FadeTo::create(1.0f, 255)));
    }
    inBowl->setVisible(true);
    inBowl->runAction(Sequence::create(DelayTime::create(0.7f),
                                       Spawn::create(FadeTo::create(0.5f, 255), ScaleTo::create(0.5f, 1.0f)), end));
  }
}

// --- after each pour --------------------------------------------------------------------------------

void AddIngredients::fallEnd(LQComponent* component, OperateListner* listener) {
  BaseMakeLayer::fallEnd(component, listener);
  const int poured = getPourCount();  // this one included
  // Both tests are for equality, so a batch starts on one pour and not again on later ones: batch
  // 1 on the 4th, batch 2 on the 8th and for the normal cupcake only. The new containers are made
  // here, before the delayed celebration check compares the totals.
  if (poured == poursBefore(1)) startBatch(1);
  if (poured == poursBefore(2) && FoodData::getCakeType() == CUPCAKE_NORMAL) {
    dressFlavorBottle();
    startBatch(2);
  }
  // The stream is over: the container leaves upright without it.
  if (auto* fall = dynamic_cast<DragFall*>(component)) fall->hidePouring();
  if (Node* container = component->getOwner()) sendContainerAway(container);
  riseHearts();
  ActionHelper::delayFunc(0.3f, this, [] { SoundPlayer::getInstance()->playEffect(kHeartSound); });
  ActionHelper::delayFunc(kCelebrationDelay, this, [this] { celebrateWhenAllIn(); });
}

void AddIngredients::sendContainerAway(Node* container) {
  WeakNode<> weak(container);
  const float delay = container->getName() == "water" ? kWaterTouchBackDelay : kTouchBackDelay;
  ActionHelper::delayFunc(delay, this, [this, weak] {
    // Released before the container is looked at, so touch comes back even if the container has
    // gone in the meantime.
    unlockInput(kPourLock);
    Node* leaving = weak.get();
    if (!leaving) return;
    Node* bowl = findNode("bowl");
    // The container leaves by the side it is on: at x 300 with the bowl at 500 it goes left.
    // Without a bowl it goes right.
    const bool leftOfBowl =
        bowl && leaving->convertToWorldSpaceAR({0, 0}).x < bowl->convertToWorldSpaceAR({0, 0}).x;
    leaving->runAction(RotateTo::create(kLeaveSeconds, 0));
    ActionHelper::hide(leaving, leftOfBowl ? ActionHelper::kShowFromLeft : ActionHelper::kShowFromRight, nullptr, true,
                       kLeaveSeconds);
  });
}

void AddIngredients::riseHearts() {
  Node* bowl = findNode("bowl");
  if (!bowl) return;
  const Vec2 centre = convertToNodeSpace(bowl->convertToWorldSpaceAR({0, 0}));
  const float rotations[] = {-30, 0, 30};
  const Vec2 starts[] = {{-30, 70}, {0, 70}, {30, 70}};
  const Vec2 travels[] = {{-120, 100}, {-20, 100}, {120, 100}};
  for (int k = 0; k < 3; ++k) {
    Sprite* heart = Sprite::create(kHeartPicture);
    if (!heart) return;
    const Vec2 start = centre + starts[k];
    const Vec2 end = start + travels[k];
    // Serves as both control points and pulls the path up into an arch. With the bowl at (500,
    // 200) the left heart starts at (470, 270), bends towards (410, 520) and ends at (350, 370).
    // The curve and the fades (0.1 + 0.8 + 0.1) both last one second, so the heart has faded out
    // when it is removed.
    const Vec2 control{(start.x + end.x) / 2, start.y + 250};
    heart->setPosition(start);
    heart->setRotation(rotations[k]);
    heart->setOpacity(0);
    addChild(heart, kHeartZOrder);
    heart->runAction(Sequence::create(FadeTo::create(0.1f, 255), DelayTime::create(0.8f), FadeTo::create(0.1f, 0)));
    heart->runAction(Sequence::create(BezierTo::create(1.0f, {control, control, end}), RemoveSelf::create()));
  }
}

void AddIngredients::celebrateWhenAllIn() {
  // Each pour schedules one of these checks, so a later one can find the totals equal after an
  // earlier one already did; finished_ keeps the cheer and the change of screen to a single time.
  if (finished_ || getPourCount() != getContainerCount()) return;
  finished_ = true;
  if (particleLayer* cheer = particleLayer::create()) addChild(cheer, kCelebrationZOrder);
  if (customers_) customers_->happyAnimal();
  ActionHelper::delayFunc(kNextScreenDelay, this, [] { SceneFlow::replaceSlide("MixLayer"); });
}
