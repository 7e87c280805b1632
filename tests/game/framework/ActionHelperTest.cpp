/*
 * Checks the helpers that move screen parts in and out, delay calls, build bezier paths and work
 * with node trees. Each test puts nodes in a running scene, starts a helper and steps the clock
 * with runFrames, where 30 frames make half a second. Positions are then compared with values
 * worked out from the 640 × 960 stage and the size of the node. Tests of timed moves often run one
 * frame beyond the duration before they look at the end state.
 */
#include "game/framework/ActionHelper.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "game/framework/BezierCreator.h"
#include "game/framework/CocosHelper.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using namespace whisk;

// A running 640 × 960 scene to put nodes in.
class ActionHelperTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Director::getInstance()->setFrameSize({640, 960});
    // The design size equals the frame size, so one design unit is one frame unit and the screen
    // edges lie at 0, 640 and 960 in the expected positions.
    Director::getInstance()->setDesignResolutionSize(640, 960, ResolutionPolicy::noBorder);
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
  }
  // With the anchor in the middle, a position is the node's centre, so the default box reaches 50
  // to each side and 25 up and down. The scene holds the node, and the pointer is good only while
  // it stays there or a RefPtr is kept.
  Node* box(Vec2 position, Size size = {100, 50}) {
    Node* node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(position);
    scene->addChild(node);
    return node;
  }
  Scene* scene = nullptr;
};

TEST_F(ActionHelperTest, HideWithRemoveLeavesTheScreenDetachesAndCallsBack) {
  Node* node = box({320, 480});
  // Hiding with removal takes the node out of the scene, which may have held the last reference,
  // so this one keeps it readable for the checks.
  RefPtr<Node> watch(node);
  bool called = false;
  ActionHelper::hide(node, ActionHelper::kShowFromRight, [&] { called = true; }, true, 0.5f);
  runFrames(31);
  EXPECT_TRUE(called);
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_GE(node->getPositionX(), 640 + 50) << "just outside the right edge";
}

TEST_F(ActionHelperTest, EntrancesStartJustOutsideTheChosenSideAndLandOnTarget) {
  struct Case {
    int dir;
    Vec2 start;
  };
  // A 100 × 50 node anchored at its centre, entering to (320, 480).
  const Case cases[] = {{ActionHelper::kShowFromTop, {320, 985}},
                        {ActionHelper::kShowFromBottom, {320, -25}},
                        {ActionHelper::kShowFromLeft, {-50, 480}},
                        {ActionHelper::kShowFromRight, {690, 480}}};
  // Each start lies half the node beyond its edge: 960 + 25 = 985 at the top, 0 - 25 at the
  // bottom, 0 - 50 at the left and 640 + 50 = 690 at the right. The other coordinate is already
  // that of the target.
  for (const Case& c : cases) {
    Node* node = box({0, 0});
    ActionHelper::setStartPostion(node, {320, 480}, c.dir);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(c.start, 0.01f)) << "side " << c.dir;
    bool arrived = false;
    ActionHelper::showBackInOut(node, {320, 480}, c.dir, [&] { arrived = true; }, 0.5f);
    runFrames(31);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(node->getPosition(), (Vec2{320, 480}));
  }
}

TEST_F(ActionHelperTest, ABezierEntranceStartsAtTheBottomRightUnlessFromTheLeft) {
  for (int dir : {0, 1, 2, 3}) {
    Node* node = box({0, 0});
    ActionHelper::showBezier(node, {320, 480}, dir, nullptr, 1.0f);
    // Only side 2 starts at the left, at x = 0 - 50. The other three share x = 640 + 50, and all
    // four start at y = 0 - 25, below the screen.
    Vec2 expected = dir == 2 ? Vec2(-50, -25) : Vec2(690, -25);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(expected, 0.01f)) << "side " << dir;
    runFrames(61);
    EXPECT_EQ(node->getPosition(), (Vec2{320, 480}));
  }
}

TEST_F(ActionHelperTest, ANodeCanEnterToWhereItStands) {
  // The title and the people enter to their own place: the target is read before the node is moved.
  for (int dir : {0, 1, 2, 3}) {
    Node* node = box({200, 300});
    ActionHelper::showBackInOut(node, node->getPosition(), dir, nullptr, 0.5f);
    runFrames(31);
    EXPECT_EQ(node->getPosition(), (Vec2{200, 300})) << "side " << dir;
    // Runs on the same node, which works only because the first entrance has put it back exactly
    // on (200, 300).
    ActionHelper::showBezier(node, node->getPosition(), dir, nullptr, 0.5f);
    runFrames(31);
    EXPECT_EQ(node->getPosition(), (Vec2{200, 300})) << "side " << dir;
  }
}

TEST_F(ActionHelperTest, ADelayedCallIsLostWhenTheNodeLeavesFirst) {
  Node* stays = box({0, 0});
  Node* leaves = box({0, 0});
  int calls = 0;
  ActionHelper::delayFunc(0.5f, stays, [&] { ++calls; });
  // Adds 100 rather than 1, so the total tells which call ran: 1 means only the node that stayed,
  // 101 would mean both.
  ActionHelper::delayFunc(0.5f, leaves, [&] { calls += 100; });
  runFrames(10);
  leaves->removeFromParent();
  runFrames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionHelperTest, ABezierPathVisitsEveryTripleAndIgnoresLeftovers) {
  EXPECT_EQ(BezierCreator::createAction({}, 1.0f), nullptr);
  Node* node = box({500, 500});
  // The first point is the start, and each further three are two control points and an end. Nine
  // points give 1 + 3 + 3 = 7 used, with segments ending at (30, 0) and (60, 0), and two left
  // over.
  std::vector<Vec2> points{{0, 0}, {10, 50}, {20, 50}, {30, 0}, {40, -50}, {50, -50}, {60, 0}, {99, 99}, {98, 98}};
  node->runAction(BezierCreator::createAction(points, 0.5f));
  runFrames(1);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({0, 0}, 6.0f)) << "placed at the first point";
  // The duration counts for each segment, not for the whole path: 1 + 29 = 30 frames end the first
  // one, and the second takes another 30.
  runFrames(29);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({30, 0}, 0.01f)) << "the first segment ends on its point";
  runFrames(30);
  EXPECT_EQ(node->getPosition(), (Vec2{60, 0})) << "the two leftover points are ignored";
}

TEST_F(ActionHelperTest, PointTestsUseTheScaledNodeWhileItsWorldRectStaysUnscaled) {
  Node* node = box({320, 480});
  node->setScale(2);
  // The origin follows the scaled node, 320 - 100 = 220 and 480 - 50 = 430, while the size stays
  // 100 × 50. On screen the node spans x from 220 to 420, so x = 400 hits although it lies outside
  // this rect, and x = 430 misses.
  Rect rect = CocosHelper::getNodeRectInWorld(node);
  EXPECT_EQ(rect.size, (Size{100, 50}));
  EXPECT_TRUE(rect.origin.fuzzyEquals({220, 430}, 0.01f));
  EXPECT_TRUE(CocosHelper::isPointInNode(node, {400, 480})) << "inside the doubled area on screen";
  EXPECT_FALSE(CocosHelper::isPointInNode(node, {430, 480}));
  EXPECT_FALSE(CocosHelper::isPointInNode(nullptr, {0, 0}));
}

TEST_F(ActionHelperTest, ReAddingANodeKeepsItWhereItIsOnScreen) {
  Node* node = box({100, 100});
  node->runAction(MoveBy::create(10, {10, 0}));
  Node* other = box({300, 300});
  // At half scale a place in this node's space differs from the same place on screen, so merely
  // changing the parent would make the node jump.
  other->setScale(0.5f);
  CocosHelper::reAddNode(node, other);
  EXPECT_EQ(node->getParent(), other);
  EXPECT_TRUE(node->convertToWorldSpaceAR({0, 0}).fuzzyEquals({100, 100}, 0.01f));
  // A node that simply leaves its parent loses its pending actions, as the delayed call test
  // shows, so the helper has to carry them over.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "its actions go with it";
}

TEST_F(ActionHelperTest, VisitingAllNodesSurvivesCallbacksThatDetachChildren) {
  Node* root = box({0, 0});
  for (int i = 0; i < 3; ++i) {
    Node* child = Node::create();
    child->setTag(i);
    child->addChild(Node::create());
    root->addChild(child);
  }
  std::vector<Node*> seen;
  CocosHelper::visitAllNode(root, [&](Node* n) {
    seen.push_back(n);
    // Detaches the children in the middle of the visit, so the walk has to hold on to them itself
    // to reach all 1 + 3 + 3 nodes. The collected pointers are only counted afterwards, since
    // their nodes may be gone.
    if (n == root) n->removeAllChildren();
  });
  ASSERT_EQ(seen.size(), 7u) << "the root, its three children and their children, once each";
}

}  // namespace
