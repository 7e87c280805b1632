/*
 * Builds the shared entrances, exits and looping hints as engine actions and runs most of them on
 * the node it is given; a few methods only return an action for the caller to run. The straight
 * entrances pass an eased move to enter(), which puts the node at outsidePoint(), runs the move
 * and ends with the caller's call-back. hide() uses the same point as its destination. Call-backs
 * are wrapped so that they do nothing once the node is off stage, so callers cannot count on them
 * for clean-up that must happen.
 */
#include "game/framework/ActionHelper.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/WeakNode.h"

using namespace whisk;

namespace {
// The helpers' own choreography.
constexpr float kNodSeconds = 0.1f;        // showRote: a quick nod forward, then a slow lean back
constexpr float kNodBackSeconds = 0.5f;
constexpr float kNodDegrees = 15;
constexpr float kRoteElasticPeriod = 0.8f;
constexpr float kBezierLift = 80;          // showBezier: the arc's top above the target
constexpr float kTitleBounce = 5;          // showTitle: a small bounce, twice, every few seconds
constexpr float kTitleBounceSeconds = 0.1f;
constexpr float kTitleIdleSeconds = 5.0f;
constexpr float kTitleEnterSeconds = 0.75f;
constexpr float kTitleLeaveSeconds = 0.6f;
constexpr float kPromptLift = 10;          // createUpDownPrompt
constexpr float kPromptSeconds = 0.35f;
constexpr float kHintRestSeconds = 2.7f;   // the hint hand's rest between two showings
constexpr float kHintArcLift = 160;        // runBezierMoveHideAction: the arc's top above the higher end
constexpr int kRoteSwings = 2;             // createRoteAction
// getScaleBtnAction: a press that wobbles out, each squash smaller and quicker than the last.
struct Squash {
  float seconds, scaleX, scaleY;
};
constexpr Squash kButtonSquashes[] = {{0.13f, 1.0f, 0.9f},  {0.11f, 0.92f, 1.0f}, {0.1f, 1.0f, 0.96f},
                                      {0.09f, 0.98f, 1.0f}, {0.08f, 1.0f, 0.99f}, {0.07f, 0.99f, 1.0f}};

// A call-back step of `node`'s that calls `f` when it is set and the node is still on stage: a screen
// being left starts nothing from its helpers' call-backs (no move to a next screen during "start over").
FiniteTimeAction* callIfSet(Node* node, ActionHelper::Done f) {
  return CallFunc::create(whileOnStage(node, [f = std::move(f)] {
    if (f) f();
  }));
}
}  // namespace

void ActionHelper::delayFunc(float delay, Node* node, Done f) {
  if (!node) return;
  node->runAction(Sequence::create(DelayTime::create(delay), callIfSet(node, std::move(f))));
}

Vec2 ActionHelper::outsidePoint(Node* node, Vec2 reference, int dir) {
  Director* director = Director::getInstance();
  Vec2 origin = director->getVisibleOrigin();
  Size visible = director->getVisibleSize();
  Size size = node->getContentSize();
  Vec2 anchor = node->getAnchorPoint();
  // Worked out in world space, so a node inside a moved or scaled parent still starts just off screen.
  Node* parent = node->getParent();
  Vec2 p = parent ? parent->convertToWorldSpace(reference) : reference;
  // Only the coordinate across the chosen edge is replaced; the other stays level with the
  // reference. For a node 100 high, anchored at its middle, and a visible area from 0 to 768, the
  // top case gives 768 + 50 = 818, which rests its lower edge on 768. A value outside the enum
  // counts as the right side.
  switch (dir) {
    case kShowFromTop: p.y = origin.y + visible.height + size.height * anchor.y; break;
    case kShowFromBottom: p.y = origin.y - size.height * (1 - anchor.y); break;
    case kShowFromLeft: p.x = origin.x - size.width * (1 - anchor.x); break;
    default: p.x = origin.x + visible.width + size.width * anchor.x; break;
  }
  return parent ? parent->convertToNodeSpace(p) : p;
}

void ActionHelper::setStartPostion(Node* node, Vec2 target, int dir) {
  if (node) node->setPosition(outsidePoint(node, target, dir));
}

void ActionHelper::enter(Node* node, Vec2 target, int dir, ActionInterval* move, Done f) {
  if (!node) return;
  // Placed before the action starts, because the move takes the node from wherever it stands to an
  // absolute target.
  setStartPostion(node, target, dir);
  node->runAction(Sequence::create(move, callIfSet(node, std::move(f))));
}

void ActionHelper::showBackInOut(Node* node, Vec2 target, int dir, Done f, float duration) {
  enter(node, target, dir, EaseBackInOut::create(MoveTo::create(duration, target)), std::move(f));
}

void ActionHelper::showBouce(Node* node, Vec2 target, int dir, Done f, float duration) {
  enter(node, target, dir, EaseBounceOut::create(MoveTo::create(duration, target)), std::move(f));
}

void ActionHelper::show(Node* node, Vec2 target, int dir, Done f, float duration, float period) {
  enter(node, target, dir, EaseElasticInOut::create(MoveTo::create(duration, target), period), std::move(f));
}

void ActionHelper::showRote(Node* node, Vec2 target, int dir, Done f, float duration) {
  // The caller's call-back is not passed to show(); it runs after the nod, about 0.6 seconds after
  // the slide has ended.
  show(node, target, dir,
       [node, f = std::move(f)] {
         // Stand the node on its bottom centre, keeping that point where it is, then give it a nod.
         Vec2 anchor = node->getAnchorPoint();
         Size size = node->getContentSize();
         // Moving the anchor alone would make the picture jump, so the position moves by the same
         // scaled distance. A 100 x 200 node at scale 1, anchored at its middle, gets a shift of
         // (0, -100). The new anchor and position stay after the nod, so the node's position is
         // then no longer the target passed in.
         Vec2 shift{(0.5f - anchor.x) * size.width * node->getScaleX(), (0.0f - anchor.y) * size.height * node->getScaleY()};
         node->setAnchorPoint({0.5f, 0.0f});
         node->setPosition(node->getPosition() + shift);
         // The two turns are relative and cancel out, -15 and then +15 degrees, so the node ends
         // at the angle it had.
         node->runAction(Sequence::create(EaseExponentialOut::create(RotateBy::create(kNodSeconds, -kNodDegrees)),
                                          EaseExponentialIn::create(RotateBy::create(kNodBackSeconds, kNodDegrees)),
                                          callIfSet(node, f)));
       },
       duration, kRoteElasticPeriod);
}

void ActionHelper::showBezier(Node* node, Vec2 target, int dir, Done f, float duration) {
  if (!node) return;
  Size size = node->getContentSize();
  Vec2 anchor = node->getAnchorPoint();
  float visibleWidth = Director::getInstance()->getVisibleSize().width;
  Vec2 start;
  // With the anchor ignored, the position is the node's lower left corner, so it must move by its
  // full size to be outside. Otherwise only the part beyond the anchor counts: 100 wide with
  // anchor 0.5 starts at -50 on the left. Any direction but left starts on the right.
  if (node->isIgnoreAnchorPointForPosition()) {
    start = dir == kShowFromLeft ? Vec2(-size.width, -size.height) : Vec2(visibleWidth + size.width, -size.height);
  } else {
    start = dir == kShowFromLeft ? Vec2(-size.width * (1 - anchor.x), -size.height * (1 - anchor.y))
                                 : Vec2(visibleWidth + size.width * anchor.x, -size.height * (1 - anchor.y));
  }
  node->setPosition(start);
  // Both control points are this one, halfway across and 80 above the target, so a target at
  // height 300 puts it at 380. The curve is pulled towards it but does not pass through it.
  Vec2 control{(start.x + target.x) / 2, target.y + kBezierLift};
  node->runAction(
      Sequence::create(BezierTo::create(duration, {control, control, target}), callIfSet(node, std::move(f))));
}

void ActionHelper::hide(Node* node, int dir, Done f, bool remove, float duration) {
  if (!node) return;
  // Fixed when the call is made, from where the node stands then; a node still moving leaves level
  // with that point.
  Vec2 outside = outsidePoint(node, node->getPosition(), dir);
  // Removing the node stops its actions, so the removal and the call-back are one step.
  auto leave = CallFunc::create(whileOnStage(node, [node, remove, f = std::move(f)] {
    // Keeps the node alive through the call-back even if its parent held the last reference.
    // Without `remove`, the node stays in the tree outside the screen, still marked visible.
    RefPtr<Node> keep(node);
    if (remove) node->removeFromParent();
    if (f) f();
  }));
  node->runAction(Sequence::create(EaseExponentialIn::create(MoveTo::create(duration, outside)), leave));
}

void ActionHelper::showTitle(Node* node, int dir) {
  if (!node) return;
  // Ends the bounce of an earlier call, so that two loops never move the title at once.
  node->stopActionByTag(titleActionTag);
  showBackInOut(
      node, node->getPosition(), dir,
      [node] {
        // A function rather than one shared action, because each place in the sequence needs an
        // action of its own. The moves add up to zero (-5 + 10 - 10 + 5), so the title does not
        // drift however long it idles. One bounce takes 0.6 seconds and a full round 5 + 2 x 0.6 =
        // 6.2 seconds.
        auto bounce = [] {
          return Sequence::create(MoveBy::create(kTitleBounceSeconds, {0, -kTitleBounce}),
                                  MoveBy::create(2 * kTitleBounceSeconds, {0, 2 * kTitleBounce}),
                                  MoveBy::create(2 * kTitleBounceSeconds, {0, -2 * kTitleBounce}),
                                  MoveBy::create(kTitleBounceSeconds, {0, kTitleBounce}));
        };
        Action* idle =
            RepeatForever::create(Sequence::create(DelayTime::create(kTitleIdleSeconds), bounce(), bounce()));
        idle->setTag(titleActionTag);
        node->runAction(idle);
      },
      kTitleEnterSeconds);
  // Shown only now that the entrance has placed it outside, so a title that was hidden does not
  // flash at its resting place.
  node->setVisible(true);

  // The first touch anywhere sends the title away; the touch itself goes on to whatever is below.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [node, listener](Touch*, Event*) {
    // Disabled at the first touch, so that later touches do not start the exit again while the
    // title is still leaving.
    listener->setEnabled(false);
    // The bounce moves the node too and would disturb the way out.
    node->stopAllActionsByTag(titleActionTag);
    hide(node, kShowFromRight, nullptr, true, kTitleLeaveSeconds);
    // The touch is not claimed, so this listener does not follow it any further.
    return false;
  };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

Action* ActionHelper::createUpDownPrompt() {
  return RepeatForever::create(Sequence::create(MoveBy::create(kPromptSeconds, {0, kPromptLift}),
                                                MoveBy::create(kPromptSeconds, {0, -kPromptLift})));
}

void ActionHelper::pointUpAt(Node* finger, Node* target) {
  if (!finger || !target) return;
  const Size& size = target->getContentSize();
  pointUpAt(finger, target->convertToWorldSpace({size.width / 2, 0}));
}

void ActionHelper::pointUpAt(Node* finger, const Vec2& world) {
  // The parent is needed below to turn the world point into the space the hand's position is given
  // in.
  if (!finger || !finger->getParent()) return;
  // The tip's offset from the hand's anchor, in the hand's parent (its scale applied).
  const Size& size = finger->getContentSize();
  const Vec2 anchor(size.width * finger->getAnchorPoint().x, size.height * finger->getAnchorPoint().y);
  // The fingertip was measured in a 120 x 150 picture, so it is scaled to the hand's real size: at
  // 60 x 75 the tip is at (23.5, 71).
  const Vec2 tip(kFingerTipX * size.width / 120, kFingerTipY * size.height / 150);
  // For a 120 x 150 hand at scale 1, anchored at its middle, the tip is (47 - 60, 142 - 75) =
  // (-13, 67) from the anchor, so the hand is placed 13 to the right of the point and 67 below it.
  const Vec2 reach((tip.x - anchor.x) * finger->getScaleX(), (tip.y - anchor.y) * finger->getScaleY());
  Node* space = finger->getParent();
  const Vec2 point = space->convertToNodeSpace(world + Vec2(0, kFingerTipInside));
  finger->setPosition(point - reach);
}

void ActionHelper::runMoveHideAction(Node* node, const Vec2& from, const Vec2& to, float duration) {
  if (!node) return;
  // The node is placed before it is shown, so it is not seen jumping back from the end to the
  // start. It runs until the node's actions are stopped, so a second call needs the first loop
  // stopped.
  node->runAction(RepeatForever::create(Sequence::create(Place::create(from), Show::create(),
                                                         MoveTo::create(duration, to), Hide::create(),
                                                         DelayTime::create(kHintRestSeconds))));
}

void ActionHelper::runBezierMoveHideAction(Node* node, const Vec2& from, const Vec2& to, float duration) {
  if (!node) return;
  // This loop hides the hand by opacity alone, so a node that was invisible would otherwise never
  // appear.
  node->setVisible(true);
  // Measured from the higher end, so the path arcs upwards whichever way it goes: heights 100 and
  // 200 put the control point at 360.
  Vec2 control{(from.x + to.x) / 2, std::max(from.y, to.y) + kHintArcLift};
  node->runAction(RepeatForever::create(Sequence::create(Place::create(from), FadeTo::create(0, 255),
                                                         BezierTo::create(duration, {control, control, to}),
                                                         FadeTo::create(0, 0), DelayTime::create(kHintRestSeconds))));
}

ActionInterval* ActionHelper::getScaleBtnAction() {
  std::vector<FiniteTimeAction*> steps;
  for (const Squash& squash : kButtonSquashes) {
    // The scales are absolute and replace whatever scale the button had, so this suits buttons
    // that rest at about 1. The six steps take 0.58 seconds together.
    steps.push_back(ScaleTo::create(squash.seconds, squash.scaleX, squash.scaleY));
  }
  return Sequence::create(steps);
}

ActionInterval* ActionHelper::createRoteAction(float angle, float duration) {
  // The middle turn covers twice the angle and gets twice the time, so the speed is even. With 10
  // degrees and 0.1 seconds, one swing takes 0.4 seconds and the whole action 0.8. The angles are
  // absolute, so it ends upright at 0.
  return Repeat::create(Sequence::create(RotateTo::create(duration, angle), RotateTo::create(duration * 2, -angle),
                                         RotateTo::create(duration, 0)),
                        kRoteSwings);
}
