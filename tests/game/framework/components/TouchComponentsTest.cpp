/*
 * Moves a simulated finger over nodes that carry drag or tap components and checks which events
 * come, in what order, and where the node ends up. A press, moves and a release go through the
 * director's touch input to the component, whose listeners append to a list. A drop on the target
 * ends the drag at once, while a drop elsewhere starts a flight back and the cancel event comes
 * only when that flight is over, so those tests have to run frames before they look.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "game/framework/components/LQPolygon.h"
#include "game/framework/components/MoveHideShade.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/framework/components/TouchNodeComponent.h"
#include "tests/game/framework/components/ComponentTestSupport.h"

namespace {

using namespace ComponentEvents;
using whisk::Vec2;

const std::vector<std::string> kTouchEvents = {ComponentTouchBegan, ComponentTouchMove, ComponentTouchMoveALL,
                                               ComponentTouchEnd, ComponentTouchCancle};

class TouchComponentsTest : public ComponentTest {
 protected:
  // A drag of move type 0 on a box at (100, 100) whose target is the rectangle (400, 400, 200, 200).
  TouchMoveComponent* dropOnTarget(whisk::Node* node) {
    auto* drag = TouchMoveComponent::create();
    drag->setMoveType(MoveToTarget);
    drag->setTarget(LQRect::create({400, 400, 200, 200}));
    node->addComponent(drag);
    record(drag, kTouchEvents);
    return drag;
  }
  // Events without the moves, which come once per finger move.
  std::vector<std::string> outcome() const {
    std::vector<std::string> kept;
    for (const std::string& e : events) {
      // The names are compared whole, so an end event with its target index, such as
      // "ComponentTouchEnd 0", is kept as it is.
      if (e != ComponentTouchMove && e != ComponentTouchMoveALL) kept.push_back(e);
    }
    return kept;
  }
};

TEST_F(TouchComponentsTest, ADropOnTheTargetEndsWithItsIndexAndTheNodeStaysInFront) {
  whisk::Node* node = box({100, 100});
  node->setLocalZOrder(3);
  dropOnTarget(node);
  // Four moves of (100, 100) each bring the centre to (500, 500), inside the target's 400..600
  // both ways.
  drag({100, 100}, {500, 500});
  EXPECT_EQ(outcome(), (std::vector<std::string>{ComponentTouchBegan, "ComponentTouchEnd 0"}));
  EXPECT_EQ(node->getPosition(), Vec2(500, 500));
  EXPECT_EQ(node->getLocalZOrder(), TouchMoveComponent::kDraggedZOrder);
  runFrames(30);
  EXPECT_EQ(node->getPosition(), Vec2(500, 500)) << "a dropped node flew back";
}

TEST_F(TouchComponentsTest, ADropElsewhereFliesBackAndOnlyThenCancelsWithItsZOrderRestored) {
  whisk::Node* node = box({100, 100});
  node->setLocalZOrder(3);
  auto* drag = dropOnTarget(node);
  // The local variable drag hides the fixture's method of the same name, hence this->. The drop at
  // (250, 300) is outside the target.
  this->drag({100, 100}, {250, 300});
  EXPECT_EQ(outcome(), (std::vector<std::string>{ComponentTouchBegan}));
  EXPECT_EQ(node->getLocalZOrder(), TouchMoveComponent::kDraggedZOrder);
  runFrames(6);  // 0.1 s of the 0.2 s flight
  EXPECT_EQ(outcome(), (std::vector<std::string>{ComponentTouchBegan}));
  // 14 frames in all, a little more than the 12 of the 0.2 s flight.
  runFrames(8);
  EXPECT_EQ(outcome(), (std::vector<std::string>{ComponentTouchBegan, ComponentTouchCancle}));
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
  EXPECT_EQ(node->getLocalZOrder(), 3);
  EXPECT_EQ(drag->getOrnagnalPos(), Vec2(100, 100));
}

TEST_F(TouchComponentsTest, ATouchOffTheNodeIsNotClaimedAndGoesToTheNodeBelow) {
  whisk::Node* below = box({300, 300}, nullptr, "below");
  // Centred on (300, 300), this covers 0..600 both ways, so the press at (250, 250) hits it but
  // misses the small box at 50..150.
  below->setContentSize({600, 600});
  auto* under = TouchNodeComponent::create();
  below->addComponent(under);
  std::vector<std::string> underEvents;
  under->addListners(ComponentTouchEnd, [&](LQComponent*, OperateListner*) { underEvents.push_back("end"); });
  whisk::Node* node = box({100, 100});
  dropOnTarget(node);
  this->drag({250, 250}, {500, 500});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
  EXPECT_EQ(underEvents, (std::vector<std::string>{"end"}));
}

TEST_F(TouchComponentsTest, MoveTypesOtherThanDropEndWithoutDataAndCancelRestoresZOrder) {
  whisk::Node* node = box({100, 100});
  auto* drag = TouchMoveComponent::create();  // MoveFree by default
  node->addComponent(drag);
  record(drag, kTouchEvents);
  this->drag({100, 100}, {160, 120}, 2);
  EXPECT_EQ(outcome(), (std::vector<std::string>{ComponentTouchBegan, ComponentTouchEnd}));
  EXPECT_EQ(node->getPosition(), Vec2(160, 120));
  EXPECT_EQ(events.size(), 4u) << "expected one move event per finger move";

  events.clear();
  node->setLocalZOrder(2);
  press({160, 120});
  moveTo({170, 120});
  // No frames run before the checks: when the touch itself is cancelled, the event and the old
  // z-order must be there at once, unlike after a missed drop.
  director()->getTouchInput().cancelled(1, {170, 120});
  EXPECT_EQ(outcome(), (std::vector<std::string>{ComponentTouchBegan, ComponentTouchCancle}));
  EXPECT_EQ(node->getLocalZOrder(), 2);
}

TEST_F(TouchComponentsTest, MoveInTargetsNeverLeavesItsTargetButReportsEveryMove) {
  whisk::Node* node = box({100, 100});
  auto* drag = TouchMoveComponent::create();
  drag->setMoveType(MoveInTargets);
  drag->setTarget(LQRect::create({0, 0, 200, 200}));
  node->addComponent(drag);
  record(drag, kTouchEvents);
  press({100, 100});
  moveTo({150, 150});  // inside: follows the finger
  moveTo({400, 150});  // the centre would leave the target: stays
  moveTo({120, 60});
  release({120, 60});
  // Each finger move gives ComponentTouchMoveALL, but ComponentTouchMove comes only when the node
  // really moved. The second move, to (400, 150), therefore adds a single entry.
  EXPECT_EQ(events, (std::vector<std::string>{ComponentTouchBegan, ComponentTouchMove, ComponentTouchMoveALL,
                                              ComponentTouchMoveALL, ComponentTouchMove, ComponentTouchMoveALL,
                                              ComponentTouchEnd}));
  EXPECT_EQ(node->getPosition(), Vec2(120, 60));
}

TEST_F(TouchComponentsTest, AnOutlineMustStayWhollyInsideTheTarget) {
  whisk::Node* node = box({100, 100});
  auto* drag = TouchMoveComponent::create();
  drag->setMoveType(MoveInTargets);
  drag->setTarget(LQRect::create({0, 0, 300, 300}));
  // The whole 100 × 100 box as its outline.
  drag->setCheckPolygon(LQPolygon::create({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  node->addComponent(drag);
  press({100, 100});
  moveTo({200, 200});  // box 150..250: inside
  EXPECT_EQ(node->getPosition(), Vec2(200, 200));
  // The centre at (270, 200) would still be inside the 300 × 300 target; it is the outline,
  // reaching from 220 to 320, that forbids the move.
  moveTo({270, 200});  // box would reach 320: outside
  EXPECT_EQ(node->getPosition(), Vec2(200, 200));
  release({270, 200});
}

TEST_F(TouchComponentsTest, TapComponentBeganInsideAndEndedOutsideCancels) {
  struct Case {
    const char* name;
    Vec2 from, to;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"tap", {100, 100}, {110, 100}, {ComponentTouchBegan, ComponentTouchMove, ComponentTouchEnd}},
      {"slide off", {100, 100}, {300, 100}, {ComponentTouchBegan, ComponentTouchCancle}},  // moves off it: silent
      {"outside", {300, 100}, {100, 100}, {}},
  };
  for (const Case& c : cases) {
    events.clear();
    whisk::Node* node = box({100, 100});
    auto* tap = TouchNodeComponent::create();
    node->addComponent(tap);
    record(tap, kTouchEvents);
    press(c.from);
    // The finger stops half-way first: (105, 100) for the tap is on the box, which spans 50..150,
    // while (200, 100) for the other two is off it and gives no move event.
    moveTo((c.from + c.to) * 0.5f);
    release(c.to);
    EXPECT_EQ(events, c.expected) << c.name;
    // The boxes share one spot, so an old one left behind could take the next case's press.
    node->removeFromParent();
  }
}

TEST_F(TouchComponentsTest, ADisabledDragIgnoresTheFinger) {
  whisk::Node* node = box({100, 100});
  auto* drag = dropOnTarget(node);
  drag->setEnabled(false);
  this->drag({100, 100}, {500, 500});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));

  // Enabled again, the same finger moves it: the drag above was ignored, not missed.
  drag->setEnabled(true);
  this->drag({100, 100}, {500, 500});
  EXPECT_FALSE(events.empty());
  EXPECT_NE(node->getPosition(), Vec2(100, 100));
}

TEST_F(TouchComponentsTest, ADragRemovedByItsOwnEndCallBackIsSafe) {
  whisk::Node* node = box({100, 100});
  auto* drag = dropOnTarget(node);
  // The listener removes the very component that is calling it, in the middle of its end event.
  drag->addListners(ComponentTouchEnd, [node](LQComponent* sender, OperateListner*) { node->removeComponent(sender); });
  this->drag({100, 100}, {500, 500});
  EXPECT_EQ(node->getComponent("TouchMoveComponent"), nullptr);
  // The finger starts on the node again; that it stays put shows the component no longer hears
  // touches.
  this->drag({500, 500}, {100, 100});
  EXPECT_EQ(node->getPosition(), Vec2(500, 500));
}

TEST_F(TouchComponentsTest, TheTimerWayBackClosesInAndCancels) {
  whisk::Node* node = box({100, 100});
  auto* drag = dropOnTarget(node);
  this->drag({100, 100}, {300, 100});
  node->stopAllActions();  // take the timer way instead of the action
  // With an interval of 0 the step is called on every frame. It has to unschedule itself on
  // arrival, which the last check reads under the same key.
  drag->schedule("moveBackSchedle", [drag](float dt) { drag->moveBackSchedle(dt); }, 0.0f);
  runFrames(30);
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
  EXPECT_EQ(outcome(), (std::vector<std::string>{ComponentTouchBegan, ComponentTouchCancle}));
  EXPECT_FALSE(drag->isSchedule("moveBackSchedle"));
}

TEST_F(TouchComponentsTest, MoveHideShadeShowsTheMovingPictureWhileDraggedAndRestoresItAfterTheFlyBack) {
  whisk::Node* node = box({100, 100});
  whisk::Node* moving = whisk::Node::create();
  moving->setOpacity(0);
  node->addChild(moving, 0, "moving");
  auto* drag = MoveHideShade::create();
  drag->setMoveType(MoveToTarget);
  drag->setTarget(LQRect::create({400, 400, 200, 200}));
  node->addComponent(drag);
  press({100, 100});
  moveTo({150, 150});
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(moving->getOpacity(), 255);
  // With cascading on, the hidden node would make its moving child invisible on screen as well.
  EXPECT_FALSE(node->isCascadeOpacityEnabled());
  release({150, 150});
  runFrames(15);
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(moving->getOpacity(), 0);
}

TEST_F(TouchComponentsTest, MoveHideShadeFadesANoShadeObjectBackIn) {
  whisk::Node* node = box({100, 100});
  node->addChild(whisk::Node::create(), 0, "noshade");
  auto* drag = MoveHideShade::create();
  drag->setMoveType(MoveToTarget);
  // No target is set, so there is nowhere to drop the node and the release sends it back.
  node->addComponent(drag);
  press({100, 100});
  moveTo({150, 150});
  release({150, 150});
  EXPECT_EQ(node->getOpacity(), 0);
  runFrames(12);  // 0.2 s flight
  EXPECT_LT(node->getOpacity(), 255);
  // Ten more frames are about 0.167 s, just over the 0.15 s of the fade.
  runFrames(10);  // 0.15 s fade
  EXPECT_EQ(node->getOpacity(), 255);
}

}  // namespace
