/*
 * Runs a cooking step from the first poured container to the finished batter. createDraOperate
 * wires and counts each container, and fallEnd counts the pours; when the two counts meet, the
 * bowl takes its mixing pose and the spoon flies in. The spoon is first dragged to the bowl and
 * then kept inside it, where moves run the batter's frame timer and releases stop it, until the
 * timer's end calls mixEnd. Container count, pour count, frame timer and spoon drag are shared by
 * these stages, so their order matters.
 */
#include "game/framework/BaseMakeLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/WeakNode.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/ActionHelper.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/DistanceToTarget.h"
#include "game/framework/components/DragFall.h"
#include "game/framework/components/FrameStatus.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/MoveHideShade.h"
#include "game/framework/components/TimerChangeComponent.h"
#include "game/framework/components/TouchAccleRoteComponent.h"

using namespace whisk;
using namespace ComponentEvents;

namespace {
const char* const kFlyInSound = "sound/general/ingredients_fly_in.mp3";
constexpr float kPoseDuration = 0.3f;
constexpr float kBowlPulse = 0.17f;
constexpr float kMixPosDelay = 0.4f;
constexpr float kMixPosDuration = 0.8f;
constexpr float kAddPosDuration = 0.6f;
constexpr float kEntranceDuration = 0.75f;
constexpr float kBezierDuration = 0.65f;
constexpr float kBatterPictureSeconds = 1.5f;
constexpr int kBowlUpOverIngredients = 3;
constexpr int kBowlUpOverSpoon = 501;
}  // namespace

BaseMakeLayer::~BaseMakeLayer() = default;

Node* BaseMakeLayer::findNode(const std::string& name) const {
  return studioLayer_ ? studioLayer_->getNodeByName(name) : nullptr;
}

Rect BaseMakeLayer::targetRect(const std::string& name) const {
  Node* node = findNode(name);
  if (!node) {
    log("make step: the scene has no node \"%s\"; its target is empty", name.c_str());
    return {};
  }
  return CocosHelper::getNodeRectInWorld(node);
}

// --- entering --------------------------------------------------------------------------------------

void BaseMakeLayer::onEnter() {
  BaseStepLayer::onEnter();
  // Looked up once per entry; runGravityPrompt and startFall do nothing while it is null.
  gravityPrompt_ = findNode("gravityPrompt");
  // Particle systems of the editor file stay silent until a step starts them.
  CocosHelper::visitAllNode(this, [](Node* node) {
    if (auto* particles = dynamic_cast<ParticleSystem*>(node)) {
      // Stopping ends the emission but leaves particles already in the air, so those are removed
      // too. mixEnd later starts its system again with resetSystem.
      particles->stopSystem();
      particles->removeAllParticles();
    }
  });
}

// --- the bowl --------------------------------------------------------------------------------------

void BaseMakeLayer::showBowl() {
  Node* bowl = findNode("bowl");
  if (!bowl) return;
  Node* bowlUp = findNode("bowlUp");
  // With a shadowless child the bowl's own picture (with its shadow) waits until the bowl has landed.
  const bool shadowless = bowl->getChildByName("noshade") != nullptr;
  if (shadowless) {
    // With cascading off, opacity 0 hides the bowl's own picture while the "noshade" child stays
    // visible during the flight.
    bowl->setCascadeOpacityEnabled(false);
    bowl->setOpacity(0);
  }
  // Copies: the helpers move the node to its start before they read the target.
  const Vec2 bowlHome = bowl->getPosition();
  auto landed = [bowl, shadowless] {
    if (shadowless) bowl->setOpacity(255);
  };
  if (!bowlUp) {
    ActionHelper::showBackInOut(bowl, bowlHome, ActionHelper::kShowFromLeft, landed, kEntranceDuration);
    bowl->setRotation(200);
    // The bowl rolls from 200 to 360 degrees, a turn of 160, in the same 0.75 s as its flight, so
    // it lands upright.
    bowl->runAction(EaseBackInOut::create(RotateTo::create(kEntranceDuration, 360)));
  } else {
    bowlUp->getParent()->reorderChild(bowlUp, kBowlUpOverIngredients);
    const Vec2 rimHome = bowlUp->getPosition();
    ActionHelper::showBezier(bowl, bowlHome, ActionHelper::kShowFromLeft, landed, kBezierDuration);
    // The rim gets the same direction, curve time and start moment as the bowl, so that the two
    // look like one object in flight.
    ActionHelper::showBezier(bowlUp, rimHome, ActionHelper::kShowFromLeft, nullptr, kBezierDuration);
    bowlUp->setVisible(true);
  }
  // Shown last, once the helper has moved the bowl to its start, so it does not flash at its
  // resting place.
  bowl->setVisible(true);
}

void BaseMakeLayer::showNode(const std::string& name, int direction, float delay) {
  Node* found = findNode(name);
  if (!found) return;
  // Keeps the node alive until a delayed flight begins, even if it is taken out of the scene
  // meanwhile.
  RefPtr<Node> node(found);
  // The resting place is read now, not after the delay, so moving the node in between does not
  // change where it lands.
  const Vec2 target = node->getPosition();
  auto bring = [node, direction, target] {
    SoundPlayer::getInstance()->playEffect(kFlyInSound);
    ActionHelper::showBezier(node.get(), target, direction, nullptr, kBezierDuration);
    node->setVisible(true);
  };
  // A zero or negative delay starts the flight within this call instead of waiting for an action.
  if (delay < 0.0001f) {
    bring();
  } else {
    ActionHelper::delayFunc(delay, this, bring);
  }
}

void BaseMakeLayer::poseBowl(const std::string& pose, float duration) {
  if (!studioLayer_) return;
  // The bowl and its front rim are separate nodes, so each gets its own move to the pose, with the
  // same duration to keep them together. A part that is missing, or for which no action can be
  // made, stays as it is.
  for (const char* name : {"bowl", "bowlUp"}) {
    Node* part = findNode(name);
    if (!part) continue;
    FrameStatus* status = FrameStatus::create(name);
    status->setSearchAction(studioLayer_->getAction());
    if (ActionInterval* move = status->createAction(duration, pose)) part->runAction(move);
  }
}

void BaseMakeLayer::layerScale() { poseBowl("pouring", kPoseDuration); }

void BaseMakeLayer::layerScaleBack() { poseBowl("start", kPoseDuration); }

// --- the containers --------------------------------------------------------------------------------

DragFall* BaseMakeLayer::createDraOperate(Node* node) {
  DragFall* fall = DragFall::create();
  if (findNode("bowlUp")) {
    // The poured container sits inside the bowl, behind its front rim.
    fall->addListners(FallThingstartFall, [this](LQComponent* sender, OperateListner* self) {
      // Switches itself off, so the reordering happens at the first fall of this container and not
      // again.
      self->setEnable(false);
      Node* container = sender->getOwner();
      Node* bowlUp = findNode("bowlUp");
      if (container && bowlUp && container->getParent()) {
        // One below the rim: with the rim at z-order 3 from showBowl, the container goes to 2.
        container->getParent()->reorderChild(container, bowlUp->getLocalZOrder() - 1);
      }
    });
  }
  fall->addListners(FallThingfallEnd, [this](LQComponent* sender, OperateListner* self) { fallEnd(sender, self); });
  fall->addListners(FallThingstartFall, [this](LQComponent* sender, OperateListner* self) { startFall(sender, self); });
  // The rectangle is measured once, here, so "limit" must already be in its final place when the
  // container is wired.
  fall->setTargetRect(targetRect("limit"));
  // Added after the DragFall's own listener, so the drag is already off and the tilt made when this runs.
  fall->getDragComponent()->addListners(ComponentTouchMove, [this, fall](LQComponent* sender, OperateListner* self) {
    // Past this check the steps below run on every further move inside the limit. They bear it
    // because the running prompt is found by its tag and moveToTarget is held back by
    // targetReached_.
    if (!fall->checkInlimit()) return;
    stopPrompt();
    runGravityPrompt(fall);
    moveToTarget(sender, self);
  });
  // Each call adds one expected pour, even with a null node, so a container that is wired but
  // never poured keeps the stirring from starting.
  ++containerCount_;
  // With a null node the caller must attach the returned component itself and give its frame
  // status the scene's action.
  if (node) {
    node->addComponent(fall);
    if (studioLayer_) fall->getFrameStatus()->setSearchAction(studioLayer_->getAction());
  }
  return fall;
}

void BaseMakeLayer::runGravityPrompt(DragFall* fall) {
  // The tag tells whether the prompt is already running; without this check each touch move would
  // add another endless animation.
  if (!fall->getNeedGravity() || !gravityPrompt_ || gravityPrompt_->getActionByTag(kGravityPromptTag)) return;
  TouchAccleRoteComponent* tilt = fall->getTiltComponent();
  const float angle = tilt ? tilt->getEndRote() : 0;
  // The prompt shows the device turning the way the container pours.
  gravityPrompt_->setScaleX(angle > 0 ? -1 : 1);
  // A positive end angle mirrors the picture and turns it to 30; a negative one, or 0 when there
  // is no tilt component, keeps it unmirrored and turns it to -30.
  const float side = angle > 0 ? 30 : -30;
  // One round lasts 3.7 s: two tilts of 0.5 s with a rest of 0.2 s between them, then 2.5 s
  // hidden. The zero-length turns set the picture upright at once before each tilt.
  Action* prompt = RepeatForever::create(Sequence::create(
      Show::create(), RotateTo::create(0, 0), RotateTo::create(0.5f, side), DelayTime::create(0.2f),
      RotateTo::create(0, 0), RotateTo::create(0.5f, side), Hide::create(), DelayTime::create(2.5f)));
  prompt->setTag(kGravityPromptTag);
  gravityPrompt_->runAction(prompt);
}

void BaseMakeLayer::moveToTarget(LQComponent*, OperateListner*) {
  // Touch moves keep coming while the container is over the bowl; the flag lets the first one
  // start the pouring pose, and fallEnd clears it for the next container.
  if (targetReached_) return;
  targetReached_ = true;
  layerScale();
}

void BaseMakeLayer::startFall(LQComponent* component, OperateListner*) {
  auto* fall = dynamic_cast<DragFall*>(component);
  if (!fall || !fall->getNeedGravity() || !gravityPrompt_) return;
  // Stopping the actions also removes the tagged one, so the next container can start the prompt
  // again. Hiding is needed because the round may be cut off while the picture is showing.
  gravityPrompt_->stopAllActions();
  gravityPrompt_->setVisible(false);
}

void BaseMakeLayer::fallEnd(LQComponent*, OperateListner*) {
  targetReached_ = false;
  stopPrompt();
  ++pourCount_;
  if (studioLayer_) studioLayer_->playNodeSound("bowl");
  for (const char* name : {"bowl", "bowlUp"}) {
    if (Node* part = findNode(name)) {
      // The pulse takes 2 x 0.17 = 0.34 s and so is over before the mixing pose begins at 0.4 s.
      part->runAction(Sequence::create(ScaleTo::create(kBowlPulse, 1.05f), ScaleTo::create(kBowlPulse, 1.0f)));
    }
  }
  // With three containers the first two pours leave here and the third goes on to the stirring.
  if (pourCount_ != containerCount_) return;
  // Containers the screen adds meanwhile postpone the stirring to their own last pour.
  auto allPoured = [this] { return pourCount_ == containerCount_; };
  // The pose starts 0.4 s after the last pour and the spoon comes at 0.4 + 0.8 = 1.2 s. The counts
  // are compared again at both moments, so a container wired while the bowl is already moving
  // still holds back the spoon.
  runAction(Sequence::create(DelayTime::create(kMixPosDelay), CallFunc::create(whileOnStage(this, [this, allPoured] {
                               if (allPoured()) poseBowl("mixPos", kMixPosDuration);
                             })),
                             DelayTime::create(kMixPosDuration), CallFunc::create(whileOnStage(this, [this, allPoured] {
                               if (allPoured()) showSpoon();
                             }))));
}

// --- stirring --------------------------------------------------------------------------------------

void BaseMakeLayer::showSpoon() {
  Node* spoon = findNode("spoon");
  if (!spoon) return;
  // Built once and kept: a spoon shown again goes on with the same timer, and mixEnd is not
  // registered a second time.
  if (!batterFrames_) {
    batterFrames_ = TimerChangeComponent::create();
    batterFrames_->setFrameFile(batterFrameFiles_);
    batterFrames_->setDelayPerUnit(kBatterPictureSeconds);
    if (Node* batter = findNode("mixLayer")) {
      batter->addComponent(batterFrames_.get());
    } else {
      log("make step: the scene has no node \"mixLayer\"; the batter does not change while stirred");
    }
    batterFrames_->addListners(FrameChangeeEnd, [this](LQComponent* sender, OperateListner* self) { mixEnd(sender, self); });
  }
  SoundPlayer::getInstance()->playEffect(kFlyInSound);
  const Vec2 spoonHome = spoon->getPosition();
  // The spoon's touch handling is set up in spoonArrived, after the landing, when its position no
  // longer belongs to the flight.
  ActionHelper::showBackInOut(spoon, spoonHome, ActionHelper::kShowFromRight, [this] { spoonArrived(); },
                              kEntranceDuration);
  spoon->setVisible(true);
}

void BaseMakeLayer::spoonArrived() {
  Node* spoon = findNode("spoon");
  if (!spoon) return;
  if (Node* prompt = findNode("mixPrompt")) {
    prompt->stopAllActions();
    prompt->setVisible(true);
    // A quarter turn per second, so a full turn every 4 s, until the first stirring move stops and
    // hides it.
    prompt->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
  }
  // One world rectangle, measured after the landing, serves both the tilt and the drag, so they
  // agree on where the bowl is.
  const Rect bowl = targetRect("spoonLImit");
  // A spoon shown again is wired afresh rather than twice.
  spoon->removeComponent(DistanceToTarget::_classInfo.className);
  spoon->removeComponent(MoveHideShade::_classInfo.className);

  RefPtr<DistanceToTarget> distance(DistanceToTarget::create());
  distance->setCheckPoint(spoonCheckPoint_);
  distance->setTargetRect(bowl);
  spoon->addComponent(distance.get());
  // The spoon tilts toward its stirring pose as it nears the bowl.
  distance->addListners(MoveDistancePercent, [this, spoon](LQComponent*, OperateListner* self) {
    // The share is clamped so the tilt never passes the stirring pose: with a stirring angle of
    // 40, a share of 0.25 gives 10 degrees and 1.2 gives 40.
    spoon->setRotation(spoonStirAngle_ * std::clamp(self->getData().value<float>(0), 0.0f, 1.0f));
  });

  spoonDrag_ = MoveHideShade::create();
  spoonDrag_->setTarget(LQRect::create(bowl));
  spoonDrag_->setCheckPoint(spoonCheckPoint_);
  // The approach uses this move type; spoonEntersBowl changes it to MoveInTargets once the spoon
  // is inside.
  spoonDrag_->setMoveType(MoveToTarget);
  spoon->addComponent(spoonDrag_.get());
  spoonDrag_->addListners(ComponentTouchMove, [this, distance](LQComponent*, OperateListner* self) {
    if (!spoonDrag_->checkInlimit()) {
      // Outside the bowl each move keeps the distance updates running, which drive the tilt.
      distance->startUpdate();
      return;
    }
    // The entry happens once: this listener is turned off before spoonEntersBowl adds the stirring
    // ones, so later moves do not add them again.
    self->setEnable(false);
    spoonEntersBowl(distance.get());
  });
}

void BaseMakeLayer::spoonEntersBowl(DistanceToTarget* distance) {
  Node* spoon = spoonDrag_->getOwner();
  if (Node* mixingPicture = spoon->getChildByName("mixing")) {
    // Same trick as in showBowl: the spoon's own picture vanishes while its "mixing" child stays
    // visible in its place.
    spoon->setCascadeOpacityEnabled(false);
    spoon->setOpacity(0);
    mixingPicture->setVisible(true);
  }
  if (Node* mixing = findNode("mixing")) mixing->setVisible(true);
  if (Node* batterTop = findNode("mixing0")) {
    batterTop->setOpacity(0);
    batterTop->setVisible(true);
    batterTop->runAction(Sequence::create(DelayTime::create(0.2f), FadeIn::create(0.2f)));
  }
  // Paused before the turn below, otherwise further distance reports would set the rotation while
  // the action is turning the spoon.
  distance->pauseUpdate();
  spoon->runAction(RotateTo::create(0.2f, spoonStirAngle_));
  if (Node* bowlUp = findNode("bowlUp")) bowlUp->getParent()->reorderChild(bowlUp, kBowlUpOverSpoon);
  // From here the spoon stays inside the bowl, under its front rim.
  spoonDrag_->setBrintTop(false);
  if (spoon->getParent()) spoon->getParent()->reorderChild(spoon, 0);
  spoonDrag_->setMoveType(MoveInTargets);

  // The listeners below outlive this call, so they share ownership of the component instead of
  // keeping the bare pointer.
  RefPtr<DistanceToTarget> keptDistance(distance);
  spoonDrag_->addListners(ComponentTouchMove, [this](LQComponent*, OperateListner*) { stirMove(); });
  spoonDrag_->addListners(ComponentTouchEnd, [this, keptDistance](LQComponent*, OperateListner*) { stirStop(keptDistance.get()); });
  // A cancelled touch must stop the stirring just like a released one, or sound and batter would
  // run on without a finger.
  spoonDrag_->addListners(ComponentTouchCancle, [this, keptDistance](LQComponent*, OperateListner*) { stirStop(keptDistance.get()); });
}

void BaseMakeLayer::stirMove() {
  spoonDrag_->playSound();
  batterFrames_->start();
  if (Node* batter = batterFrames_->getOwner(); batter && mixAction_) {
    // The action is run on the first move and afterwards just resumed, because stirStop pauses it.
    // Running it on every move would start the same action over and over.
    if (!mixActionStarted_) {
      mixActionStarted_ = true;
      mixAction_->setTag(kMixActionTag);
      batter->runAction(mixAction_.get());
    } else {
      // Resuming, like the pausing in stirStop, works on the whole node, so it affects any other
      // action on the batter as well.
      batter->getActionManager()->resumeTarget(batter);
    }
  }
  scaleBowl();
  if (Node* prompt = findNode("mixPrompt")) {
    prompt->stopAllActions();
    prompt->setVisible(false);
  }
}

void BaseMakeLayer::stirStop(DistanceToTarget* distance) {
  distance->pauseUpdate();
  spoonDrag_->stopSound();
  batterFrames_->stop();
  scaleBackBowl();
  // Paused rather than stopped, so the next stirring move goes on from the point reached.
  if (Node* batter = batterFrames_->getOwner(); batter && mixAction_) batter->getActionManager()->pauseTarget(batter);
}

void BaseMakeLayer::mixEnd(LQComponent*, OperateListner*) {
  // The finger may still be on the spoon: its stirring sound ends with the batter, not with the touch.
  if (spoonDrag_) {
    // Turned off first, so that further dragging does not start the stirring again while the bowl
    // moves to its next pose and the spoon leaves.
    spoonDrag_->setEnabled(false);
    spoonDrag_->stopSound();
  }
  poseBowl("addPos", kAddPosDuration);
  if (auto* particles = dynamic_cast<ParticleSystem*>(findNode("mixEndPraticle"))) particles->resetSystem();
  if (studioLayer_) studioLayer_->playNodeSound("mixEndPraticle");
  if (Node* spoon = findNode("spoon")) ActionHelper::hide(spoon, ActionHelper::kShowFromRight, nullptr, true, 0.6f);
}

ActionInterval* BaseMakeLayer::getMixAction() const { return mixAction_.get(); }

void BaseMakeLayer::setMixAction(ActionInterval* action) {
  mixAction_ = action;
  // Makes the next stirring move run the new action instead of resuming the old one. A null action
  // is allowed: stirring then goes on without it.
  mixActionStarted_ = false;
}

// --- buttons and prompts ---------------------------------------------------------------------------

void BaseMakeLayer::touchEnd(ui::Widget* widget) {
  // Matches any name that contains "rote", such as "btn_rote1", so one handler serves several
  // buttons.
  if (widget->getName().find("rote") == std::string::npos) return;
  widget->stopAllActions();
  // Set upright after the running swing is stopped; otherwise a quick second tap would begin from
  // whatever tilt the first had reached.
  widget->setRotation(0);
  widget->runAction(ActionHelper::createRoteAction(10, 0.22f));
}

void BaseMakeLayer::stopPrompt() {
  // Called on each drag move inside the limit and again by fallEnd, so it must cope with there
  // being no prompt left to stop.
  BaseStepLayer::stopPrompt();
  if (Node* down = findNode("down")) down->setVisible(false);
}
