/*
 * Checks who keeps nodes and actions alive, and what stopping or removing them does to the rest.
 * The tests step fixed frames of 1/60 s by hand and compare live object counts, positions and
 * numbers of running actions. Each frame also drains the autorelease pool, so a creation reference
 * lasts until the next frame call.
 */
#include <vector>

#include "tests/engine/actions/ActionTestSupport.h"

namespace whisk::test {
namespace {

using ActionLifetimeTest = ActionTest;

TEST_F(ActionLifetimeTest, ANodeReleasedWhileItsActionRunsLivesUntilTheActionEnds) {
  const int64_t before = Ref::liveObjectCount();
  bool ended = false;
  {
    // No parent, nobody else holds it: only the running action keeps it alive.
    Node* node = Node::create();
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ended = true; })));
    // The node is in no running scene, so it has to be resumed by hand for its action to advance.
    node->resume();
  }
  frame();  // the pool drains: the node's creation reference is gone
  EXPECT_GT(Ref::liveObjectCount(), before);
  // With the frame above this makes five, about 0.083 s of the 0.1 s move; the sixth frame ends
  // it.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_FALSE(ended);
  EXPECT_GT(Ref::liveObjectCount(), before);
  frame();
  EXPECT_TRUE(ended);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionLifetimeTest, ANodeRemovedWithCleanupIsFreedAtOnceWithItsActions) {
  const int64_t before = Ref::liveObjectCount();
  Node* node = addNode();
  node->runAction(RepeatForever::create(MoveBy::create(0.1f, {10, 0})));
  // Drains the creation reference, leaving the scene as the node's owner, so the removal below can
  // free it without another frame.
  frame();
  node->removeFromParent();
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionLifetimeTest, StoppingAFinishedOrNeverRunActionIsHarmless) {
  Node* node = addNode();
  RefPtr<Action> finished = MoveBy::create(0.02f, {1, 0});
  RefPtr<Action> other = FadeOut::create(1);
  node->runAction(finished);
  node->runAction(other);
  // The move of 0.02 s ends on the second frame; the fade lasts a second, so the limit of 3 ends
  // the loop.
  runUntilIdle(node, 3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAction(finished);
  node->stopAction(finished);
  // This action was never run on the node, and no action carries the tag used next.
  node->stopAction(MoveBy::create(1, {1, 0}));
  node->stopActionByTag(12345);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  finished->stop();
  EXPECT_EQ(finished->getTarget(), nullptr);
}

TEST_F(ActionLifetimeTest, StopAllActionsOfANodeWithSeveralActionsStopsEachOnce) {
  Node* node = addNode();
  for (int i = 0; i < 5; ++i) node->runAction(MoveBy::create(1, {1, 0}));
  frame();
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  const float x = node->getPositionX();
  frame();
  EXPECT_EQ(node->getPositionX(), x);
}

TEST_F(ActionLifetimeTest, ATaggedActionIsFoundAndStoppedByItsTag) {
  Node* node = addNode();
  Action* pulse = RepeatForever::create(Sequence::create(ScaleTo::create(0.65f, 1.1f), ScaleTo::create(0.5f, 1.0f)));
  pulse->setTag(9112);
  node->runAction(pulse);
  EXPECT_EQ(node->getActionByTag(9112), pulse);
  node->stopActionByTag(9112);
  EXPECT_EQ(node->getActionByTag(9112), nullptr);
}

TEST_F(ActionLifetimeTest, RemovingManyNodesBetweenFramesLeavesTheOthersRunning) {
  std::vector<Node*> nodes;
  for (int i = 0; i < 50; ++i) {
    nodes.push_back(addNode());
    nodes.back()->runAction(MoveBy::create(1.0f, {60, 0}));
  }
  frame();
  // Every other node leaves; the rest carry on, and a node that leaves and comes back gets a fresh start.
  RefPtr<Node> comesBack(nodes[0]);
  for (size_t i = 0; i < nodes.size(); i += 2) nodes[i]->removeFromParent();
  scene->addChild(comesBack);
  // Lasts exactly one frame, so it is finished and gone when the running actions are counted.
  comesBack->runAction(MoveBy::create(1.0f / 60, {0, 5}));
  frame();
  // 60 units a second is one unit a frame, and two frames have passed.
  for (size_t i = 1; i < nodes.size(); i += 2) EXPECT_NEAR(nodes[i]->getPositionX(), 2.0f, 1e-4f) << i;
  // Still 1 from the first frame: the removal ended the old move, and the new one changes only y.
  EXPECT_NEAR(comesBack->getPositionX(), 1.0f, 1e-4f);
  EXPECT_EQ(comesBack->getPositionY(), 5.0f);
  // The 25 nodes with odd indices are still moving.
  EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 25u);
}

}  // namespace
}  // namespace whisk::test
